#!/usr/bin/python3
"""A GTK 3 window painted in four known colours, for the window list and
screen capture tests.

    canvas.py WIDTH HEIGHT [--dock] [--above] [--twin]

The client area is WIDTH x HEIGHT: red top left, green top right, blue
bottom left, white bottom right. --dock makes it a dock window, --above
keeps it above the others, --twin opens a second, plain window of the same
process. The program prints "ready XID" (with --twin "ready XID TWIN-XID")
once the window is mapped and painted, then answers commands on standard
input, one per line:

    move X Y    -> puts the window's frame at X, Y (root coordinates); answers "ok"
    iconify     -> minimises the window; answers "ok" once the window manager did
    quit
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401  (GdkX11 brings get_xid)

COLOURS = ("#ff0000", "#00ff00", "#0000ff", "#ffffff")

args = sys.argv[1:]
width, height = int(args[0]), int(args[1])

window = Gtk.Window(title="Velimar Canvas")
if "--dock" in args:
    window.set_type_hint(Gdk.WindowTypeHint.DOCK)
window.set_keep_above("--above" in args)
css = Gtk.CssProvider()
css.load_from_data("".join(".c%d { background-color: %s; }" % pair for pair in enumerate(COLOURS)).encode())
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
grid = Gtk.Grid()
for index in range(4):
    quarter = Gtk.Box()
    quarter.set_size_request(width // 2, height // 2)
    quarter.get_style_context().add_class("c%d" % index)
    grid.attach(quarter, index % 2, index // 2, 1, 1)
window.add(grid)
window.set_resizable(False)
window.connect("destroy", Gtk.main_quit)
twin = Gtk.Window(title="Velimar Canvas Twin") if "--twin" in args else None
if twin:
    twin.set_default_size(200, 100)


def painted():
    """The screen shows the top left colour: the window is mapped and drawn."""
    gdk_window = window.get_window()
    if gdk_window is None or not gdk_window.is_viewable():
        return False
    pixel = Gdk.pixbuf_get_from_window(gdk_window, width // 4, height // 4, 1, 1)
    return pixel is not None and pixel.get_pixels()[:3] == bytes((255, 0, 0))


def answer(line):
    print(line, flush=True)


def when(condition, then):
    def poll():
        if not condition():
            return True
        then()
        return False
    GLib.timeout_add(20, poll)


def frame_at(x, y):
    origin = window.get_window().get_frame_extents()
    return origin.x == x and origin.y == y


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    parts = line.split()
    if parts[0] == "move":
        x, y = int(parts[1]), int(parts[2])
        window.move(x, y)
        when(lambda: frame_at(x, y), lambda: answer("ok"))
    elif parts[0] == "iconify":
        window.iconify()
        when(lambda: window.get_window().get_state() & Gdk.WindowState.ICONIFIED, lambda: answer("ok"))
    elif parts[0] == "quit":
        Gtk.main_quit()
        return False
    return True


def announce():
    ids = [w.get_window().get_xid() for w in (window, twin) if w]
    answer("ready " + " ".join(str(i) for i in ids))
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)


if twin:
    twin.show_all()
window.show_all()
when(lambda: painted() and (twin is None or twin.get_window().is_viewable()), announce)
Gtk.main()
