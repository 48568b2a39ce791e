// sway's windows against GTK windows, native and under Xwayland.

#include <gtest/gtest.h>

#include <atspi/atspi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::sway::Shell;
using waylanddesktop::sway::SwayWindow;
using waylanddesktop::sway::SwayWindows;

class SwayWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
  }

  // Asks for a fresh list at each call, so a window found earlier keeps its old place and focus
  // until it is looked up again. Empty both when the list fails and when no window has this pid.
  std::optional<SwayWindow> windowOf(int pid) {
    auto all = windows_->list();
    if (!all) return std::nullopt;
    auto found = std::ranges::find(*all, pid, &SwayWindow::pid);
    return found == all->end() ? std::nullopt : std::optional(*found);
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<SwayWindows> windows_;
};

// The X window's own idea of where it is, through AT-SPI: under Xwayland
// its frame's extents are in layout coordinates.
std::optional<waylanddesktop::sway::Rect> atspiFrameOf(int pid) {
  // Calling this again once AT-SPI is initialised does no harm, so the function can be polled.
  atspi_init();
  AtspiAccessible* desktop = atspi_get_desktop(0);
  std::optional<waylanddesktop::sway::Rect> found;
  for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr) && !found; ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    // An application can leave between the count and this call, so a missing child is passed over.
    if (application == nullptr) continue;
    if (atspi_accessible_get_process_id(application, nullptr) == static_cast<guint>(pid)) {
      // The application's first child is taken for its frame, which holds for an app with a single
      // window.
      if (AtspiAccessible* frame = atspi_accessible_get_child_at_index(application, 0, nullptr)) {
        if (AtspiComponent* component = atspi_accessible_get_component_iface(frame)) {
          AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
          // The numbers are copied out before the rectangle is freed. g_free accepts null, so a
          // failed call needs no branch of its own.
          if (rect != nullptr) found = waylanddesktop::sway::Rect{rect->x, rect->y, rect->width, rect->height};
          g_free(rect);
          // The component is a reference of its own, beside the one held on frame, and both have
          // to be given back.
          g_object_unref(component);
        }
        g_object_unref(frame);
      }
    }
    g_object_unref(application);
  }
  g_object_unref(desktop);
  return found;
}

TEST_F(SwayWindowsTest, ListsNativeAndXwaylandWindowsWithTheirProcessIdentifierAndPlace) {
  auto native = waylandtest::startFields(waylandtest::Shell::native);
  // Started second, so that it is the newest window and the one expected to have the focus below.
  auto x = waylandtest::startFields(waylandtest::Shell::xwayland);
  ASSERT_TRUE(native->ready() && x->ready());
  auto nativeWindow = windowOf(native->pid());
  auto xWindow = windowOf(x->pid());
  ASSERT_TRUE(nativeWindow && xWindow);
  EXPECT_EQ(nativeWindow->shell, Shell::xdgShell);
  EXPECT_EQ(nativeWindow->appId, "fields.py");  // GTK's app_id: the program's name
  EXPECT_EQ(xWindow->shell, Shell::xwayland);
  EXPECT_EQ(xWindow->appId, "Fields.py");  // the WM_CLASS class
  EXPECT_TRUE(xWindow->focused) << "the newest window has the focus";
  EXPECT_FALSE(nativeWindow->focused);
  // sway lays the two windows out again when the second one maps, and the X
  // client hears of its new place a little later: wait until both agree.
  std::optional<waylanddesktop::sway::Rect> frame;
  // Both sides are read anew in each round, since either may still change. The result is not
  // checked here: after a timeout the assertions below fail with the actual values.
  loop_.runUntil([&] {
    xWindow = windowOf(x->pid());
    frame = atspiFrameOf(x->pid());
    return xWindow && frame && *frame == xWindow->rect;
  }, 5);
  ASSERT_TRUE(frame.has_value() && xWindow.has_value());
  EXPECT_EQ(*frame, xWindow->rect);
  // The earlier copy dates from before the layout settled. Only the sizes are compared, because a
  // native Wayland client isn't told where its window is in the layout.
  nativeWindow = windowOf(native->pid());
  auto nativeFrame = atspiFrameOf(native->pid());
  ASSERT_TRUE(nativeWindow && nativeFrame);
  EXPECT_EQ(nativeFrame->width, nativeWindow->rect.width);
  EXPECT_EQ(nativeFrame->height, nativeWindow->rect.height);
}

TEST_F(SwayWindowsTest, ActivationMovesTheFocusAndIsHeard) {
  auto first = waylandtest::startFields(waylandtest::Shell::native);
  auto second = waylandtest::startFields(waylandtest::Shell::xwayland);
  ASSERT_TRUE(first->ready() && second->ready());
  std::vector<int> heard;
  ASSERT_TRUE(windows_->onFocus([&](const SwayWindow& window) { heard.push_back(window.pid); }));
  // The first window is the target because the second, being newer, has the focus. Activating the
  // second would move nothing.
  auto target = windowOf(first->pid());
  ASSERT_TRUE(target.has_value());
  ASSERT_TRUE(windows_->activate(target->id));
  // Looks for the pid anywhere in the list, so focus events for other windows don't matter.
  EXPECT_TRUE(loop_.runUntil([&] { return std::ranges::find(heard, first->pid()) != heard.end(); }, 5));
  // The focus is checked twice, through the test support's own query of sway and through the class
  // under test.
  EXPECT_EQ(waylandtest::swayWindowOf(first->pid()).value("focused", false), true);
  EXPECT_EQ(windows_->focused().value_or(SwayWindow{}).pid, first->pid());
  EXPECT_FALSE(windows_->activate(999999)) << "no such window";
}

}  // namespace
