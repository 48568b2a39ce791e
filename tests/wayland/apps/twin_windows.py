#!/usr/bin/python3
"""Two GTK 3 windows of one process, alike in size, each holding an entry: a
process whose AT-SPI frames the compositor's window list cannot tell apart
by size.

    twin_windows.py

It prints "ready" once both windows are mapped; "quit" (or the end of
standard input) ends it.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

windows = []
for name in ("first", "second"):
    window = Gtk.Window(title="Velimar Twin")
    window.set_default_size(400, 300)
    entry = Gtk.Entry(text="twin")
    entry.get_accessible().set_name(name)
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    windows.append(window)


def announce():
    if all(window.get_mapped() for window in windows):
        print("ready", flush=True)
        return False
    return True


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    return True


GLib.timeout_add(20, announce)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
Gtk.main()
