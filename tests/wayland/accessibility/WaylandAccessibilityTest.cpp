// AT-SPI on sway: which application is in front, and where a native
// window's extents stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/linux/accessibility/AtspiSession.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/accessibility/FrontmostApplication.h"
#include "platform/wayland/accessibility/ScreenOffset.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "wayland/accessibility/IndependentReads.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::sway::SwayWindow;
using waylandtest::Extents;
using waylandtest::Shell;

// Each test has its own accessibility session and sway connection, and stops in SetUp if either is
// unavailable, so the bodies use windows_ unchecked.
class WaylandAccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
    ASSERT_TRUE(session_.ready());
  }

  // Finds the window by pid in a fresh list and activates it by sway's id. A failed ASSERT here
  // returns from this helper only, and the calling test runs on.
  void focus(int pid) {
    auto all = windows_->list();
    ASSERT_TRUE(all.has_value());
    auto found = std::ranges::find(*all, pid, &SwayWindow::pid);
    ASSERT_NE(found, all->end());
    ASSERT_TRUE(windows_->activate(found->id));
  }

  // session_ is built from loop_, so loop_ must stay declared before it; destruction then runs the
  // other way round.
  linuxdesktop::GlibMainLoop loop_;
  linuxdesktop::AtspiSession session_{loop_};
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
};

TEST_F(WaylandAccessibilityTest, TheApplicationInFrontIsTheOneWhoseFrameIsActive) {
  auto native = waylandtest::startFields(Shell::native);
  auto x = waylandtest::startFields(Shell::xwayland);
  ASSERT_TRUE(native->ready() && x->ready());
  // Sway's focused window supplies the pid, or nullopt when nothing has the focus.
  waylanddesktop::FrontmostApplication frontmost(session_, [this]() -> std::optional<int> {
    auto focused = windows_->focused();
    return focused ? std::optional(focused->pid) : std::nullopt;
  });
  // The native window comes between two turns of the X one, so the focus crosses in both
  // directions.
  for (int pid : {x->pid(), native->pid(), x->pid()}) {
    focus(pid);
    EXPECT_TRUE(waylandtest::eventually([&] { return frontmost.pidWithActiveFrame() == pid; })) << pid;
    EXPECT_EQ(frontmost.pid(), pid);
  }
}

TEST_F(WaylandAccessibilityTest, ExtentsAreWindowRelativeForNativeWindowsAndTheOffsetPlacesThem) {
  for (Shell shell : {Shell::native, Shell::xwayland}) {
    auto app = waylandtest::startFields(shell);
    ASSERT_TRUE(app->ready());
    // sway lays the output out again when the previous window goes, and an
    // X client hears of its new place a little later: read until the entry,
    // moved into layout coordinates, lies at the top of the window sway placed.
    std::optional<Extents> frame, entry;
    std::optional<SwayWindow> window;
    std::optional<base::Point> offset;
    // Reads entry, offset and window unchecked, so call it only once all three are set. With a
    // window at 100,50 sized 400x300, an entry at 10,10 sized 200x30 and an offset of 100,50, the
    // entry lands at 110,60: its right edge 310 is within 500, and 60 is above the limit of 100.
    auto placed = [&] {
      int x = entry->x + static_cast<int>(offset->x), y = entry->y + static_cast<int>(offset->y);
      return x >= window->rect.x && y >= window->rect.y && x + entry->width <= window->rect.x + window->rect.width &&
             y < window->rect.y + 50;
    };
    waylandtest::eventually([&] {
      waylandtest::FieldsExtents extents = waylandtest::fieldsExtentsOf(app->pid());
      frame = extents.frame;
      entry = extents.entry;
      auto all = windows_->list();
      // Cleared on each pass, so that one ending early cannot leave an older window or offset for
      // the checks below.
      window.reset();
      offset.reset();
      if (!all) return false;
      auto found = std::ranges::find(*all, app->pid(), &SwayWindow::pid);
      if (found == all->end()) return false;
      window = *found;
      auto frameRead = [&] {
        return std::optional(
            linuxdesktop::WindowFrame{{static_cast<double>(frame->width), static_cast<double>(frame->height)}});
      };
      // frameRead dereferences frame, hence the test before it is handed over.
      if (frame) offset = waylanddesktop::screenOffset(*all, app->pid(), frameRead);
      return frame && entry && offset && placed();
    });
    ASSERT_TRUE(frame && entry && window && offset) << static_cast<int>(shell);
    // A Wayland client is not told where its window stands, so its frame starts at 0,0; an X
    // client can know its position, so nothing is asked of it here.
    if (shell == Shell::native) {
      EXPECT_EQ(frame->x, 0);
      EXPECT_EQ(frame->y, 0);
    }
    EXPECT_TRUE(placed()) << "entry at " << entry->x + offset->x << "," << entry->y + offset->y << " in window at "
                          << window->rect.x << "," << window->rect.y << " (the entry is the window's first widget)";
  }
}

}  // namespace
