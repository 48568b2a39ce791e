#!/usr/bin/python3
"""A GTK 3 window with a menu bar over a VTE terminal and an entry, for the
accessibility tests.

    menu_terminal.py

The Edit menu holds, in this order: Copy (Control+C), Cut (Control+X,
disabled), Paste Special (Alt+Control+V), Paste in Terminal
(Shift+Control+V, as terminals bind Paste), Paste (Control+V) and a Recent
submenu whose Paste Again item also has Control+V. The terminal takes the
focus; its accessible description is "Terminal input". The program prints
"ready" once its window is active and the terminal focused, then answers
commands on standard input, one per line:

    activations NAME -> how often the item was activated, as a JSON number
    focus WIDGET     -> gives terminal or entry the focus; answers "ok" once it has it
    close            -> destroys the window, the process stays; answers "ok"
    quit
"""
import json
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import Gdk, GLib, Gtk, Vte  # noqa: E402

window = Gtk.Window(title="Velimar Menus")
window.set_default_size(640, 400)
accelerators = Gtk.AccelGroup()
window.add_accel_group(accelerators)
activations = {}


def item(menu, label, key, modifiers=Gdk.ModifierType.CONTROL_MASK, sensitive=True):
    widget = Gtk.MenuItem(label=label)
    widget.add_accelerator("activate", accelerators, Gdk.keyval_from_name(key), modifiers, Gtk.AccelFlags.VISIBLE)
    widget.set_sensitive(sensitive)
    activations[label] = 0

    def activated(_):
        activations[label] += 1

    widget.connect("activate", activated)
    menu.append(widget)


bar = Gtk.MenuBar()
edit = Gtk.MenuItem(label="Edit")
menu = Gtk.Menu()
edit.set_submenu(menu)
item(menu, "Copy", "c")
item(menu, "Cut", "x", sensitive=False)
item(menu, "Paste Special", "v", Gdk.ModifierType.CONTROL_MASK | Gdk.ModifierType.MOD1_MASK)
item(menu, "Paste in Terminal", "v", Gdk.ModifierType.CONTROL_MASK | Gdk.ModifierType.SHIFT_MASK)
item(menu, "Paste", "v")
recent = Gtk.MenuItem(label="Recent")
submenu = Gtk.Menu()
recent.set_submenu(submenu)
item(submenu, "Paste Again", "v")
menu.append(recent)
bar.append(edit)

terminal = Vte.Terminal()
terminal.set_size(80, 20)
terminal.get_accessible().set_description("Terminal input")
entry = Gtk.Entry()
widgets = {"terminal": terminal, "entry": entry}
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
box.pack_start(bar, False, False, 0)
box.pack_start(terminal, True, True, 0)
box.pack_start(entry, False, False, 0)
window.add(box)
window.connect("delete-event", lambda *_: True)


def answer(line):
    print(line, flush=True)


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    parts = line.rstrip("\n").split(" ", 1)
    if parts[0] == "activations":
        answer(json.dumps(activations[parts[1]]))
    elif parts[0] == "focus":
        focus(widgets[parts[1]])
    elif parts[0] == "close":
        window.destroy()
        answer("ok")
    elif parts[0] == "quit":
        Gtk.main_quit()
        return False
    return True


def focus(widget):
    widget.grab_focus()

    def focused():
        if not widget.has_focus():
            return True
        answer("ok")
        return False

    GLib.timeout_add(20, focused)


def announce():
    if window.is_active() and terminal.has_focus():
        answer("ready")
        GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
        return False
    window.present()
    terminal.grab_focus()
    return True


window.show_all()
GLib.timeout_add(20, announce)
Gtk.main()
