#!/usr/bin/python3
"""A GTK 3 window with the fields the end-to-end tests type into.

    fields.py [FOCUS] [--title TITLE] [--busy-on-paste SECONDS] [--stop-on-paste]
              [--paste-menu SECONDS] [--labels N] [--menus MENUSxITEMS]

FOCUS names the field that takes the focus at start: entry (default),
password or textview. Late pastes, for the clipboard tests: with
--busy-on-paste the application is busy for SECONDS when Control+V reaches
it, before it pastes; with --stop-on-paste it stops itself (SIGSTOP) there,
to paste once it is continued. --paste-menu adds an Edit menu whose Paste
item (Control+V) is busy for SECONDS before it pastes into the entry. Large
trees: --labels adds N labels below the fields; --menus adds a menu bar of
MENUS menus of ITEMS items each, none of them Paste. The program prints "ready" once its window is active
and the field focused, then answers commands on standard input, one per line:

    get NAME               -> the field's text as a JSON string
    set NAME JSON          -> replaces the text; answers "ok"
    select NAME START END  -> selects [START, END) in characters; answers "ok"
    focus NAME             -> gives the field the focus; answers "ok"
    activations NAME       -> how often Return activated the entry NAME
    quit
"""
import json
import os
import signal
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

args = [a for a in sys.argv[1:]]


def option(name, default=None):
    if name not in args:
        return default
    i = args.index(name)
    value = args[i + 1]
    del args[i:i + 2]
    return value


title = option("--title", "Velimar Fields")
busy_on_paste = float(option("--busy-on-paste", "0"))
paste_menu = option("--paste-menu")
labels = int(option("--labels", "0"))
menus = option("--menus")
stop_on_paste = "--stop-on-paste" in args
args = [a for a in args if a != "--stop-on-paste"]
first = args[0] if args else "entry"

window = Gtk.Window(title=title)
window.set_default_size(480, 320)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
entry = Gtk.Entry()
password = Gtk.Entry()
password.set_visibility(False)
textview = Gtk.TextView()
textview.set_size_request(460, 200)
if paste_menu is not None:
    accelerators = Gtk.AccelGroup()
    window.add_accel_group(accelerators)
    bar = Gtk.MenuBar()
    edit = Gtk.MenuItem(label="Edit")
    menu = Gtk.Menu()
    edit.set_submenu(menu)
    paste = Gtk.MenuItem(label="Paste")
    key, modifiers = Gtk.accelerator_parse("<Control>v")
    paste.add_accelerator("activate", accelerators, key, modifiers, Gtk.AccelFlags.VISIBLE)

    def paste_late(_):
        time.sleep(float(paste_menu))
        entry.paste_clipboard()

    paste.connect("activate", paste_late)
    menu.append(paste)
    bar.append(edit)
    box.pack_start(bar, False, False, 0)
if menus is not None:
    count, size = (int(n) for n in menus.split("x"))
    big = Gtk.MenuBar()
    for m in range(count):
        title = Gtk.MenuItem(label="Menu %d" % m)
        submenu = Gtk.Menu()
        for i in range(size):
            submenu.append(Gtk.MenuItem(label="Item %d.%d" % (m, i)))
        title.set_submenu(submenu)
        big.append(title)
    box.pack_start(big, False, False, 0)
for name, widget in (("entry", entry), ("password", password), ("textview", textview)):
    widget.get_accessible().set_name(name)
    box.pack_start(widget, False, False, 0)
if labels:
    scrolled = Gtk.ScrolledWindow()
    scrolled.set_size_request(460, 200)
    column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    for i in range(labels):
        column.pack_start(Gtk.Label(label="label %d" % i), False, False, 0)
    scrolled.add(column)
    box.pack_start(scrolled, True, True, 0)
window.add(box)


def on_key(widget, event):
    control = event.state & Gdk.ModifierType.CONTROL_MASK
    if control and Gdk.keyval_to_lower(event.keyval) == Gdk.KEY_v:
        if busy_on_paste:
            time.sleep(busy_on_paste)
        if stop_on_paste:
            os.kill(os.getpid(), signal.SIGSTOP)
    return False  # the field pastes as usual


if busy_on_paste or stop_on_paste:
    for widget in (entry, textview):
        widget.connect("key-press-event", on_key)
window.connect("destroy", Gtk.main_quit)
fields = {"entry": entry, "password": password, "textview": textview}
activations = {"entry": 0, "password": 0}


def activated(name):
    activations[name] += 1


entry.connect("activate", lambda _: activated("entry"))
password.connect("activate", lambda _: activated("password"))


def text_of(widget):
    if isinstance(widget, Gtk.TextView):
        buffer = widget.get_buffer()
        return buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
    return widget.get_text()


def set_text(widget, text):
    if isinstance(widget, Gtk.TextView):
        widget.get_buffer().set_text(text)
    else:
        widget.set_text(text)


def select(widget, start, end):
    if isinstance(widget, Gtk.TextView):
        buffer = widget.get_buffer()
        buffer.select_range(buffer.get_iter_at_offset(start), buffer.get_iter_at_offset(end))
    else:
        widget.select_region(start, end)


def answer(line):
    print(line, flush=True)


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    parts = line.rstrip("\n").split(" ", 2)
    verb = parts[0]
    if verb == "get":
        answer(json.dumps(text_of(fields[parts[1]])))
    elif verb == "set":
        set_text(fields[parts[1]], json.loads(parts[2]))
        answer("ok")
    elif verb == "select":
        start, end = (int(x) for x in parts[2].split(" "))
        select(fields[parts[1]], start, end)
        answer("ok")
    elif verb == "focus":
        window.present()
        fields[parts[1]].grab_focus()
        answer("ok")
    elif verb == "activations":
        answer(str(activations[parts[1]]))
    elif verb == "quit":
        Gtk.main_quit()
        return False
    return True


def announce():
    if window.is_active() and fields[first].has_focus():
        answer("ready")
        GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
        return False
    window.present()
    fields[first].grab_focus()
    return True


window.show_all()
GLib.timeout_add(20, announce)
Gtk.main()
