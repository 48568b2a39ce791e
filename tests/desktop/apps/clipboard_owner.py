#!/usr/bin/python3
"""Owns the CLIPBOARD selection with GTK 3, for the clipboard tests.

    clipboard_owner.py text TEXT      offers TEXT the way GTK applications do (all of GTK's text targets)
    clipboard_owner.py targets FILE   offers each target of the JSON object {"name": "base64 data"} in FILE,
                                      exactly those bytes, as property type name and format 8

The program prints "ready" once it owns the selection; "quit" (or the end of
standard input) ends it.
"""
import base64
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

mode, argument = sys.argv[1], sys.argv[2]


def say(line):
    print(line, flush=True)


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    return True


if mode == "text":
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    clipboard.set_text(argument, -1)
    say("ready")
else:
    data = {name: base64.b64decode(value) for name, value in json.load(open(argument)).items()}
    names = list(data)
    owner = Gtk.Invisible()
    owner.realize()
    for info, name in enumerate(names):
        Gtk.selection_add_target(owner, Gdk.SELECTION_CLIPBOARD, Gdk.Atom.intern(name, False), info)

    def get(widget, selection, info, time):
        selection.set(Gdk.Atom.intern(names[info], False), 8, data[names[info]])

    owner.connect("selection-get", get)
    say("ready" if Gtk.selection_owner_set(owner, Gdk.SELECTION_CLIPBOARD, Gdk.CURRENT_TIME) else "failed")

GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
Gtk.main()
