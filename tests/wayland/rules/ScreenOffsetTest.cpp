#include <gtest/gtest.h>

#include "platform/wayland/accessibility/ScreenOffset.h"

namespace {

using waylanddesktop::Offset;
using waylanddesktop::screenOffset;
using waylanddesktop::sway::Shell;
using waylanddesktop::sway::SwayWindow;

SwayWindow window(int pid, Shell shell, int x, int y, int width, int height, bool focused = false) {
  return {pid * 10 + x, pid, "app", shell, {x, y, width, height}, focused, true, false};
}

TEST(ScreenOffsetTest, NativeWindowsAddTheirOriginXwaylandOnesNothing) {
  struct Case {
    const char* what;
    std::vector<SwayWindow> windows;
    int frameWidth, frameHeight;
    std::optional<Offset> offset;
  };
  const Case cases[] = {
      {"a native window", {window(7, Shell::xdgShell, 962, 25, 956, 1173)}, 956, 1173, Offset{962, 25}},
      {"one window, whatever its frame's size", {window(7, Shell::xdgShell, 962, 25, 956, 1173)}, 10, 10,
       Offset{962, 25}},
      {"an Xwayland window", {window(7, Shell::xwayland, 2, 25, 956, 1173)}, 956, 1173, Offset{0, 0}},
      {"no window of the process", {window(8, Shell::xdgShell, 2, 25, 956, 1173)}, 956, 1173, std::nullopt},
      {"two windows: the one of the frame's size",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 500, 200)}, 500, 200,
       Offset{400, 0}},
      {"two of that size: the focused one",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200, true)}, 300, 200,
       Offset{400, 0}},
      {"two of that size, neither focused: unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200), window(7, Shell::xdgShell, 400, 0, 300, 200)}, 300, 200,
       std::nullopt},
      {"two windows, neither of the frame's size: unknown",
       {window(7, Shell::xdgShell, 0, 0, 300, 200, true), window(7, Shell::xdgShell, 400, 0, 500, 200)}, 10, 10,
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(screenOffset(c.windows, 7, c.frameWidth, c.frameHeight), c.offset) << c.what;
}

}  // namespace
