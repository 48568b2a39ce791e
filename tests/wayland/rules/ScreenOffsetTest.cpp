/*
 * Checks how screenOffset() finds what to add to a window's own coordinates to get those of the
 * screen, from sway's windows, a process and a frame. Windows of other processes are left out
 * first. A single one left decides alone; among several, the frame's size narrows the choice and
 * then its active state is held against sway's focus. Where that leaves no single answer the
 * offset is absent, not a guess.
 */
#include <gtest/gtest.h>

#include "platform/wayland/accessibility/ScreenOffset.h"

namespace {

using base::Point;
using linuxdesktop::WindowFrame;
using waylanddesktop::screenOffset;
using waylanddesktop::sway::Shell;
using waylanddesktop::sway::SwayWindow;

// The id differs between windows of one process by their x: process 7 gives 70 at x 0 and 470 at x
// 400. The window is visible and not floating.
SwayWindow window(int pid, Shell shell, int x, int y, int width, int height, bool focused = false) {
  return {pid * 10 + x, pid, "app", shell, {x, y, width, height}, focused, true, false};
}

WindowFrame frame(int width, int height, bool active) {
  return {{static_cast<double>(width), static_cast<double>(height)}, active};
}

TEST(ScreenOffsetTest, NativeWindowsAddTheirOriginXwaylandOnesNothing) {
  struct Case {
    const char* what;
    std::vector<SwayWindow> windows;
    std::optional<WindowFrame> frame;  // absent: it cannot be read
    std::optional<Point> offset;
  };
  // With two windows of 300 by 200 at x 10 and x 400, the latter focused, an active frame gives
  // 400 and an inactive one 10. A matching size is not enough for an inactive frame if that window
  // has the focus, yet an active frame accepts the only match even when sway has the focus
  // elsewhere.
  const Case cases[] = {
      {"a native window", {window(7, Shell::xdgShell, 962, 25, 956, 1173)}, frame(956, 1173, true), Point{962, 25}},
      {"one window, whatever its frame's size or state",
       {window(7, Shell::xdgShell, 962, 25, 956, 1173)},
       frame(10, 10, false),
       Point{962, 25}},
      {"one window: the frame is not needed",
       {window(7, Shell::xdgShell, 962, 25, 956, 1173)},
       std::nullopt,
       Point{962, 25}},
      {"an Xwayland window", {window(7, Shell::xwayland, 2, 25, 956, 1173)}, frame(956, 1173, true), Point{0, 0}},
      {"no window of the process",
       {window(8, Shell::xdgShell, 2, 25, 956, 1173)},
       frame(956, 1173, true),
       std::nullopt},
      {"two windows: the one of the frame's size",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 500, 200)},
       frame(500, 200, false),
       Point{400, 0}},
      {"two of that size, an active frame: the focused one",
       {window(7, Shell::xdgShell, 10, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200, true)},
       frame(300, 200, true),
       Point{400, 0}},
      {"two of that size, an inactive frame: the one without the focus",
       {window(7, Shell::xdgShell, 10, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200, true)},
       frame(300, 200, false),
       Point{10, 0}},
      {"the only one of that size has the focus, the frame is inactive: unknown",
       {window(7, Shell::xdgShell, 10, 0, 300, 200, true), window(7, Shell::xdgShell, 400, 0, 500, 200)},
       frame(300, 200, false),
       std::nullopt},
      {"an active frame, the focus elsewhere: the one of that size",
       {window(7, Shell::xdgShell, 10, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 500, 200)},
       frame(300, 200, true),
       Point{10, 0}},
      {"two of that size, neither focused: unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200)},
       frame(300, 200, true),
       std::nullopt},
      {"three of that size, an inactive frame: two without the focus, unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200, true),
        window(7, Shell::xdgShell, 800, 0, 300, 200)},
       frame(300, 200, false),
       std::nullopt},
      {"two windows, a frame that cannot be read: unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200, true), window(7, Shell::xdgShell, 400, 0, 500, 200)},
       std::nullopt,
       std::nullopt},
      {"two windows, neither of the frame's size: unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200, true), window(7, Shell::xdgShell, 400, 0, 500, 200)},
       frame(10, 10, true),
       std::nullopt},
  };
  for (const Case& c : cases) {
    // The frame is passed as a function, so screenOffset() can do without it: a single window gets
    // its offset though the frame cannot be read.
    EXPECT_EQ(screenOffset(c.windows, 7, [&] { return c.frame; }), c.offset) << c.what;
  }
}

}  // namespace
