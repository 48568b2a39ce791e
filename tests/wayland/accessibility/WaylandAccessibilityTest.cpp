// AT-SPI on sway: which application is in front, and where a native
// window's extents stand.

#include <gtest/gtest.h>

#include <atspi/atspi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "platform/linux/accessibility/AtspiSession.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/accessibility/FrontmostApplication.h"
#include "platform/wayland/accessibility/ScreenOffset.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::sway::SwayWindow;
using waylandtest::Shell;

class WaylandAccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
    ASSERT_TRUE(session_.ready());
  }

  void focus(int pid) {
    auto all = windows_->list();
    ASSERT_TRUE(all.has_value());
    auto found = std::ranges::find(*all, pid, &SwayWindow::pid);
    ASSERT_NE(found, all->end());
    ASSERT_TRUE(windows_->activate(found->id));
  }

  linuxdesktop::GlibMainLoop loop_;
  linuxdesktop::AtspiSession session_{loop_};
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
};

TEST_F(WaylandAccessibilityTest, TheApplicationInFrontIsTheOneWhoseFrameIsActive) {
  auto native = waylandtest::startFields(Shell::native);
  auto x = waylandtest::startFields(Shell::xwayland);
  ASSERT_TRUE(native->ready() && x->ready());
  waylanddesktop::FrontmostApplication frontmost(session_, [this]() -> std::optional<int> {
    auto focused = windows_->focused();
    return focused ? std::optional(focused->pid) : std::nullopt;
  });
  for (int pid : {x->pid(), native->pid(), x->pid()}) {
    focus(pid);
    EXPECT_TRUE(waylandtest::eventually([&] { return frontmost.pidWithActiveFrame() == pid; })) << pid;
    EXPECT_EQ(frontmost.pid(), pid);
  }
}

struct Extents {
  int x, y, width, height;
};

std::optional<Extents> extentsOf(AtspiAccessible* object) {
  AtspiComponent* component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) return std::nullopt;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(component);
  if (rect == nullptr) return std::nullopt;
  Extents extents{rect->x, rect->y, rect->width, rect->height};
  g_free(rect);
  return extents;
}

// The application's frame and its entry (the frame's first text-bearing descendant).
std::pair<std::optional<Extents>, std::optional<Extents>> frameAndEntryOf(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  std::pair<std::optional<Extents>, std::optional<Extents>> found;
  for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr); ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (application == nullptr) continue;
    if (atspi_accessible_get_process_id(application, nullptr) == static_cast<guint>(pid)) {
      AtspiAccessible* frame = atspi_accessible_get_child_at_index(application, 0, nullptr);
      AtspiAccessible* filler = frame ? atspi_accessible_get_child_at_index(frame, 0, nullptr) : nullptr;
      AtspiAccessible* entry = filler ? atspi_accessible_get_child_at_index(filler, 0, nullptr) : nullptr;
      if (frame) found.first = extentsOf(frame);
      if (entry) found.second = extentsOf(entry);
      for (AtspiAccessible* object : {entry, filler, frame}) {
        if (object) g_object_unref(object);
      }
    }
    g_object_unref(application);
  }
  g_object_unref(desktop);
  return found;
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
    std::optional<waylanddesktop::Offset> offset;
    auto placed = [&] {
      int x = entry->x + offset->dx, y = entry->y + offset->dy;
      return x >= window->rect.x && y >= window->rect.y && x + entry->width <= window->rect.x + window->rect.width &&
             y < window->rect.y + 50;
    };
    waylandtest::eventually([&] {
      std::tie(frame, entry) = frameAndEntryOf(app->pid());
      auto all = windows_->list();
      window.reset();
      offset.reset();
      if (!all) return false;
      auto found = std::ranges::find(*all, app->pid(), &SwayWindow::pid);
      if (found == all->end()) return false;
      window = *found;
      if (frame) offset = waylanddesktop::screenOffset(*all, app->pid(), frame->width, frame->height);
      return frame && entry && offset && placed();
    });
    ASSERT_TRUE(frame && entry && window && offset) << static_cast<int>(shell);
    if (shell == Shell::native) {
      EXPECT_EQ(frame->x, 0);
      EXPECT_EQ(frame->y, 0);
    }
    EXPECT_TRUE(placed()) << "entry at " << entry->x + offset->dx << "," << entry->y + offset->dy << " in window at "
                          << window->rect.x << "," << window->rect.y << " (the entry is the window's first widget)";
  }
}

}  // namespace
