#!/usr/bin/python3
"""A GTK 3 window of four colour swatches above a focused entry, for the
screenshot tests: a capture needs a text field, the picture needs colours
that are known to be at known places.

    swatches.py WIDTH HEIGHT

The client area starts with WIDTH x HEIGHT of swatches, each WIDTH/2 x
HEIGHT/2: red top left, green top right, blue bottom left, white bottom
right; the entry lies below them. The program prints "ready" once the window
is active, painted (on Wayland: drawn) and the entry focused; "quit" (or the end of standard
input) ends it.
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

COLOURS = ("#ff0000", "#00ff00", "#0000ff", "#ffffff")

width, height = int(sys.argv[1]), int(sys.argv[2])
window = Gtk.Window(title="Velimar Swatches")
window.set_resizable(False)
css = Gtk.CssProvider()
css.load_from_data("".join(".s%d { background-color: %s; }" % pair for pair in enumerate(COLOURS)).encode())
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
grid = Gtk.Grid()
for index in range(4):
    swatch = Gtk.Box()
    swatch.set_size_request(width // 2, height // 2)
    swatch.get_style_context().add_class("s%d" % index)
    grid.attach(swatch, index % 2, index // 2, 1, 1)
entry = Gtk.Entry()
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
box.pack_start(grid, False, False, 0)
box.pack_start(entry, False, False, 0)
window.add(box)
window.connect("destroy", Gtk.main_quit)


drawn = False


def after_paint(clock):
    global drawn
    drawn = True


def painted():
    """The screen shows the top left colour where the window is; a Wayland
    client cannot read the screen, so there the window has drawn itself."""
    gdk_window = window.get_window()
    if gdk_window is None or not gdk_window.is_viewable():
        return False
    if "Wayland" in type(Gdk.Display.get_default()).__name__:
        return drawn
    pixel = Gdk.pixbuf_get_from_window(gdk_window, width // 4, height // 4, 1, 1)
    return pixel is not None and pixel.get_pixels()[:3] == bytes((255, 0, 0))


def command(source, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    return True


def announce():
    if window.is_active() and entry.has_focus() and painted():
        print("ready", flush=True)
        GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
        return False
    window.present()
    entry.grab_focus()
    return True


window.show_all()
window.get_frame_clock().connect("after-paint", after_paint)
GLib.timeout_add(20, announce)
Gtk.main()
