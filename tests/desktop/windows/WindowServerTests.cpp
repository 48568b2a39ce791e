// The window list against the test desktop.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "desktop/windows/AccessibleExtents.h"
#include "desktop/windows/Apps.h"
#include "desktop/windows/DesktopTest.h"
#include "platform/linux/windows/WindowKind.h"
#include "platform/linux/windows/X11WindowServer.h"
#include "support/FieldsApp.h"

namespace windowstest {
namespace {

using linuxdesktop::X11WindowServer;
using platform::WindowInfo;

// Returns a copy, so the result stays valid after the list is gone. Empty when no entry has the
// window's number.
std::optional<WindowInfo> find(const std::vector<WindowInfo>& windows, ::Window window) {
  auto found = std::ranges::find(windows, static_cast<std::uint32_t>(window), &WindowInfo::number);
  if (found == windows.end()) return std::nullopt;
  return *found;
}

class WindowServerTest : public DesktopTest {};

TEST_F(WindowServerTest, AGtkWindowIsWhereTheAccessibilityBusSeesIt) {
  testsupport::FieldsApp app;
  ASSERT_TRUE(app.ready());
  std::optional<base::Rect> extents;
  // The bus may learn of the window after the application is ready. The assignment inside the
  // condition keeps the extents of the successful poll for the comparisons below.
  ASSERT_TRUE(waitFor([&] { return (extents = accessibleFrameExtents(app.pid())).has_value(); }));

  X11WindowServer server(x11.get());
  auto windows = server.onScreenWindows();
  ASSERT_TRUE(windows);
  ASSERT_FALSE(windows->empty());
  // Active, so in front.
  const WindowInfo& front = windows->front();
  EXPECT_EQ(front.number, windowOf(app.pid()));
  EXPECT_EQ(front.pid, app.pid());
  EXPECT_EQ(front.kind, platform::WindowKind::application);
  const base::Rect& bounds = front.frame;
  // Each figure may differ by up to two pixels: 100 against 102 passes, 100 against 103 does not.
  EXPECT_LE(std::abs(bounds.origin.x - extents->origin.x), 2) << bounds.origin.x << " vs " << extents->origin.x;
  EXPECT_LE(std::abs(bounds.origin.y - extents->origin.y), 2) << bounds.origin.y << " vs " << extents->origin.y;
  EXPECT_LE(std::abs(bounds.size.width - extents->size.width), 2) << bounds.size.width << " vs " << extents->size.width;
  EXPECT_LE(std::abs(bounds.size.height - extents->size.height), 2) << bounds.size.height << " vs " << extents->size.height;
}

TEST_F(WindowServerTest, TheListRunsFrontToBack) {
  // The constructors run in this order and each waits for its ready line, so the second canvas
  // opens last and is expected to be active.
  CanvasApp back(300, 200), front(300, 200);
  ASSERT_TRUE(back.ready() && front.ready());
  X11WindowServer server(x11.get());
  // Keeps just the two canvases, in the list's order, so other windows on the desktop do not
  // matter. A failed list gives an empty vector.
  auto order = [&] {
    std::vector<std::uint32_t> out;
    for (const WindowInfo& info : server.onScreenWindows().value_or(std::vector<WindowInfo>{}))
      if (info.number == back.window() || info.number == front.window()) out.push_back(info.number);
    return out;
  };
  ASSERT_TRUE(waitFor([&] { return activeWindow() == front.window(); }));
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(front.window()),
                                                static_cast<std::uint32_t>(back.window())}));
  activate(back.window());
  // Restacking follows the request with a delay, so the order itself is polled. The size is
  // checked first because front() on an empty vector is undefined.
  ASSERT_TRUE(waitFor([&] {
    auto now = order();
    return now.size() == 2 && now.front() == back.window();
  }));
}

TEST_F(WindowServerTest, AMinimisedWindowIsNotOnScreen) {
  CanvasApp canvas(300, 200);
  ASSERT_TRUE(canvas.ready());
  ASSERT_TRUE(canvas.iconify());
  X11WindowServer server(x11.get());
  auto onScreen = server.onScreenWindows();
  // A failed list must not pass for one that lacks the window, so the list itself is asserted
  // first.
  ASSERT_TRUE(onScreen);
  EXPECT_FALSE(find(*onScreen, canvas.window()));
}

TEST_F(WindowServerTest, DocksAndWindowsKeptAboveFloat) {
  using platform::WindowKind;
  struct Case {
    std::vector<std::string> flags;
    WindowKind kind;
  } cases[] = {{{}, WindowKind::application}, {{"--dock"}, WindowKind::floating}, {{"--above"}, WindowKind::floating}};
  // One server serves all the cases, so each call has to notice a window opened after the server
  // was made.
  X11WindowServer server(x11.get());
  for (const Case& c : cases) {
    CanvasApp canvas(200, 100, c.flags);
    ASSERT_TRUE(canvas.ready());
    auto windows = server.onScreenWindows();
    ASSERT_TRUE(windows);
    auto info = find(*windows, canvas.window());
    ASSERT_TRUE(info) << testing::PrintToString(c.flags);
    EXPECT_EQ(info->kind, c.kind) << testing::PrintToString(c.flags);
  }
}

TEST(WindowServerWithoutDisplay, HasNoList) {
  // No connection gives no list at all, which differs from an empty list of windows.
  X11WindowServer server(nullptr);
  EXPECT_FALSE(server.onScreenWindows());
}

}  // namespace
}  // namespace windowstest
