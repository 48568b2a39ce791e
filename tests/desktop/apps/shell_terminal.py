#!/usr/bin/python3
"""A GTK 3 window with an Edit menu over a VTE terminal that runs a shell,
for the end-to-end terminal tests.

    shell_terminal.py [ACCELERATOR] [--hidden-menu-bar] [--paste-delay SECONDS]

The Edit menu's Paste item pastes the clipboard into the terminal; its
accelerator is ACCELERATOR in GTK's notation (default "<Control>v"; terminals
usually take "<Shift><Control>v"). With --hidden-menu-bar the menu bar is
hidden, as several terminals have it by default. With --paste-delay the
Paste item takes the clipboard SECONDS after it was pressed. The shell is /bin/sh in
/tmp with the prompt "$ ". The program prints "ready" once its window is active, the
terminal focused and the prompt shown, then answers commands on standard
input, one per line:

    text -> the terminal's text as a JSON string
    quit
"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import GLib, Gtk, Vte  # noqa: E402

args = sys.argv[1:]
paste_delay = 0.0
if "--paste-delay" in args:
    i = args.index("--paste-delay")
    paste_delay = float(args[i + 1])
    del args[i:i + 2]
hidden_menu_bar = "--hidden-menu-bar" in args
args = [a for a in args if a != "--hidden-menu-bar"]
accelerator = args[0] if args else "<Control>v"

window = Gtk.Window(title="Velimar Shell")
window.set_default_size(640, 400)
accelerators = Gtk.AccelGroup()
window.add_accel_group(accelerators)
terminal = Vte.Terminal()
terminal.set_size(80, 20)

bar = Gtk.MenuBar()
edit = Gtk.MenuItem(label="Edit")
menu = Gtk.Menu()
edit.set_submenu(menu)
paste = Gtk.MenuItem(label="Paste")
key, modifiers = Gtk.accelerator_parse(accelerator)
paste.add_accelerator("activate", accelerators, key, modifiers, Gtk.AccelFlags.VISIBLE)
paste.connect("activate", lambda _: GLib.timeout_add(int(paste_delay * 1000), lambda: terminal.paste_clipboard()))
menu.append(paste)
bar.append(edit)

box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
box.pack_start(bar, False, False, 0)
box.pack_start(terminal, True, True, 0)
window.add(box)
window.connect("destroy", Gtk.main_quit)
terminal.connect("child-exited", lambda *_: Gtk.main_quit())
terminal.spawn_async(Vte.PtyFlags.DEFAULT, "/tmp", ["/bin/sh"], ["PS1=$ ", "PATH=/usr/bin:/bin", "HOME=/tmp"],
                     GLib.SpawnFlags.DEFAULT, None, None, -1, None, None)


# VTE 0.70 warns that the binding's attribute array is deprecated; it is not used.
GLib.log_set_handler("VTE", GLib.LogLevelFlags.LEVEL_WARNING, lambda *_: None)


def contents():
    text, _ = terminal.get_text(None, None)
    return text


def answer(line):
    print(line, flush=True)


def command(source, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    if line.strip() == "text":
        answer(json.dumps(contents()))
    return True


def announce():
    if window.is_active() and terminal.has_focus() and "$ " in contents():
        answer("ready")
        GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
        return False
    window.present()
    terminal.grab_focus()
    return True


window.show_all()
if hidden_menu_bar:
    bar.hide()
GLib.timeout_add(20, announce)
Gtk.main()
