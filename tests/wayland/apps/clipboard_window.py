#!/usr/bin/python3
"""A GTK 3 window that copies to the clipboard as a Wayland application does:
with the keyboard focus, which a Wayland client needs to set the selection.

    clipboard_window.py FILE [SECONDS]   offers each type of the JSON object {"type": "base64 data"}
                                         in FILE, exactly those bytes, each answer SECONDS late
                                         (default none)

It prints "ready" once it owns the clipboard ("failed" when it cannot);
"quit" (or the end of standard input) ends it.
"""
import base64
import json
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

data = {name: base64.b64decode(value) for name, value in json.load(open(sys.argv[1])).items()}
names = list(data)
answer_delay = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0

window = Gtk.Window(title="Velimar Clipboard")
window.set_default_size(200, 100)
window.add(Gtk.Entry())


def get(widget, selection, info, timestamp):
    time.sleep(answer_delay)
    selection.set(Gdk.Atom.intern(names[info], False), 8, data[names[info]])


window.connect("selection-get", get)


def own():
    if not window.is_active():
        window.present()
        return True
    # GTK's Wayland backend offers the targets added once it owns the selection.
    ok = Gtk.selection_owner_set(window, Gdk.SELECTION_CLIPBOARD, Gdk.CURRENT_TIME)
    for info, name in enumerate(names):
        Gtk.selection_add_target(window, Gdk.SELECTION_CLIPBOARD, Gdk.Atom.intern(name, False), info)
    print("ready" if ok else "failed", flush=True)
    return False


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    return True


window.connect("destroy", Gtk.main_quit)
window.show_all()
GLib.timeout_add(20, own)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
Gtk.main()
