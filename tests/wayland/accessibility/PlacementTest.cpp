// The accessibility service of the Wayland backend on sway: the frame, field
// and caret of a native window come out in layout coordinates, an Xwayland
// window's as its toolkit gives them, and a window sway cannot tell apart
// has no place at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/accessibility/WaylandAccessibility.h"
#include "support/Subprocess.h"
#include "wayland/accessibility/IndependentReads.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using platform::Attribute;
using platform::Element;
using waylandtest::Extents;
using waylandtest::Shell;

template <class T>
std::optional<T> valueOf(const platform::AXResult& result) {
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  const T* value = result.value->get<T>();
  return value ? std::optional<T>(*value) : std::nullopt;
}

Extents extentsOf(const base::Rect& rect) {
  return {static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y), static_cast<int>(rect.size.width),
          static_cast<int>(rect.size.height)};
}

Extents movedBy(Extents extents, int dx, int dy) {
  extents.x += dx;
  extents.y += dy;
  return extents;
}

void moveTo(int pid, int x, int y) {
  waylandtest::swaymsg({"[pid=" + std::to_string(pid) + "] floating enable, move position " + std::to_string(x) +
                        " " + std::to_string(y)});
}

class PlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
    accessibility_.emplace(loop_, windows_.get());
  }

  platform::Accessibility& ax() { return accessibility_->service(); }

  std::vector<waylanddesktop::sway::SwayWindow> windowsOf(int pid) {
    std::vector<waylanddesktop::sway::SwayWindow> own;
    for (const auto& window : windows_->list().value_or(std::vector<waylanddesktop::sway::SwayWindow>{})) {
      if (window.pid == pid) own.push_back(window);
    }
    return own;
  }

  // An element's position and size as the service gives them.
  std::optional<Extents> extentsOf(const Element& element) {
    auto position = valueOf<base::Point>(ax().copyAttributeValue(element, Attribute::position));
    auto size = valueOf<base::Size>(ax().copyAttributeValue(element, Attribute::size));
    if (!position || !size) return std::nullopt;
    return ::extentsOf({*position, *size});
  }

  std::optional<Extents> caretOf(const Element& field) {
    auto range = valueOf<base::Range>(ax().copyAttributeValue(field, Attribute::selectedTextRange));
    if (!range) return std::nullopt;
    auto bounds = valueOf<base::Rect>(
        ax().copyRangeAttributeValue(field, platform::RangeAttribute::boundsForRange, {range->location, 0}));
    return bounds ? std::optional(::extentsOf(*bounds)) : std::nullopt;
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
  std::optional<waylanddesktop::WaylandAccessibility> accessibility_;
};

class ShellPlacementTest : public PlacementTest, public testing::WithParamInterface<Shell> {};

// What the service and the independent reads said at one moment.
struct Seen {
  std::optional<Extents> window, frame, field, caret;  // sway's window; the rest through the service
  waylandtest::FieldsExtents own;                       // AT-SPI's own extents
};

TEST_P(ShellPlacementTest, TheFocusedFieldAndItsCaretStandWhereSwayShowsTheWindow) {
  auto app = waylandtest::startFields(GetParam());
  ASSERT_TRUE(app->ready());
  app->set("entry", "placed here");
  app->select("entry", 4, 4);
  for (auto [x, y] : {std::pair{300, 200}, std::pair{700, 450}}) {
    moveTo(app->pid(), x, y);
    Seen seen;
    auto look = [&] {
      seen = {waylandtest::swayWindowRectOf(app->pid()), std::nullopt, std::nullopt, std::nullopt,
              waylandtest::fieldsExtentsOf(app->pid())};
      auto field = valueOf<Element>(ax().copyAttributeValue(ax().systemWide(), Attribute::focusedElement));
      auto frame = field ? valueOf<Element>(ax().copyAttributeValue(*field, Attribute::window)) : std::nullopt;
      if (!field || !frame) return;
      seen.frame = extentsOf(*frame);
      seen.field = extentsOf(*field);
      seen.caret = caretOf(*field);
    };
    // A native client's extents start at its window; an X client's are the layout's already.
    bool native = GetParam() == Shell::native;
    auto origin = [&] { return native ? std::pair{seen.window->x, seen.window->y} : std::pair{0, 0}; };
    auto own = [&](const std::optional<Extents>& extents) {
      auto [dx, dy] = origin();
      return movedBy(*extents, dx, dy);
    };
    // sway moves and sizes the window at once; the client hears of its new
    // size (an X client of its place too) a little later.
    waylandtest::eventually([&] {
      look();
      return seen.window && seen.window->x >= x && seen.own.frame && seen.own.entry && seen.own.caret &&
             own(seen.own.frame) == *seen.window && seen.frame == seen.window && seen.field == own(seen.own.entry) &&
             seen.caret == own(seen.own.caret);
    });
    ASSERT_TRUE(seen.window && seen.own.frame && seen.own.entry && seen.own.caret)
        << "sway's window " << testing::PrintToString(seen.window) << ", AT-SPI's frame "
        << testing::PrintToString(seen.own.frame);
    EXPECT_EQ(own(seen.own.frame), *seen.window) << "AT-SPI's own frame, moved to " << x << "," << y;
    EXPECT_EQ(seen.frame, seen.window);
    EXPECT_EQ(seen.field, own(seen.own.entry));
    EXPECT_EQ(seen.caret, own(seen.own.caret));
  }
}

// Two windows of one process, alike in size, neither with the focus: which
// of sway's two places is a frame's cannot be told, and it has none.
TEST_F(PlacementTest, AWindowSwayCannotTellFromItsTwinHasNoPlace) {
  testsupport::Subprocess twins({"/usr/bin/python3", VELIMAR_WAYLAND_TEST_APPS "/twin_windows.py"});
  ASSERT_EQ(twins.readLine(std::chrono::seconds(15)), "ready");
  auto windowsOfTwins = [&] { return windowsOf(twins.pid()); };
  ASSERT_TRUE(waylandtest::eventually([&] { return windowsOfTwins().size() == 2; }));
  auto front = waylandtest::startFields(Shell::native);
  ASSERT_TRUE(front->ready());
  auto frames = valueOf<platform::AXList>(ax().copyAttributeValue(ax().application(twins.pid()), Attribute::children));
  ASSERT_TRUE(frames && frames->size() == 2);
  auto frameSize = [&](const platform::AXValue& frame) {
    return valueOf<base::Size>(ax().copyAttributeValue(*frame.get<Element>(), Attribute::size));
  };
  // Both float alike in size, apart on the screen, and both frames have
  // taken that size. The one left tiled takes the whole output when the
  // other floats, and may take it after it was sized: sized again until both hold.
  auto command = [](const auto& window, const std::string& what) {
    waylandtest::swaymsg({"[con_id=" + std::to_string(window.id) + "] " + what});
  };
  auto alike = [&] {
    auto own = windowsOfTwins();
    if (own.size() != 2 || own[0].rect.width != own[1].rect.width || own[0].rect.height != own[1].rect.height) {
      return false;
    }
    base::Size shown{static_cast<double>(own[0].rect.width), static_cast<double>(own[0].rect.height)};
    return frameSize(frames->at(0)) == shown && frameSize(frames->at(1)) == shown;
  };
  for (const auto& window : windowsOfTwins()) command(window, "floating enable");
  bool settled = false;
  for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
    int place = 100;
    for (const auto& window : windowsOfTwins()) {
      command(window, "resize set 400 300, move position " + std::to_string(place) + " " + std::to_string(place));
      place += 500;
    }
    settled = waylandtest::eventually(alike, 2);
  }
  ASSERT_TRUE(settled);
  // The focus is elsewhere.
  auto fronts = windowsOf(front->pid());
  ASSERT_TRUE(fronts.size() == 1 && windows_->activate(fronts.front().id));
  ASSERT_TRUE(waylandtest::eventually([&] {
    auto focused = windows_->focused();
    return focused && focused->pid == front->pid();
  }));
  for (const platform::AXValue& value : *frames) {
    const Element& frame = *value.get<Element>();
    auto fields = valueOf<platform::AXList>(ax().copyAttributeValue(frame, Attribute::children));
    ASSERT_TRUE(fields && fields->size() == 1);
    const Element& field = *fields->front().get<Element>();
    EXPECT_EQ(ax().copyAttributeValue(frame, Attribute::position).error, platform::kAXErrorNoValue);
    EXPECT_EQ(ax().copyAttributeValue(field, Attribute::position).error, platform::kAXErrorNoValue);
    EXPECT_EQ(ax().copyRangeAttributeValue(field, platform::RangeAttribute::boundsForRange, {0, 1}).error,
              platform::kAXErrorNoValue);
  }

  // Once one has the focus, its frame is the active one, the other's is not:
  // each has its own window's place.
  ASSERT_TRUE(windows_->activate(windowsOfTwins().front().id));
  std::set<std::pair<int, int>> origins, placed;
  EXPECT_TRUE(waylandtest::eventually([&] {
    origins.clear();
    placed.clear();
    for (const auto& window : windowsOfTwins()) origins.emplace(window.rect.x, window.rect.y);
    for (const platform::AXValue& frame : *frames) {
      auto position = valueOf<base::Point>(ax().copyAttributeValue(*frame.get<Element>(), Attribute::position));
      if (position) placed.emplace(static_cast<int>(position->x), static_cast<int>(position->y));
    }
    return origins.size() == 2 && placed == origins;
  })) << "sway's windows at " << testing::PrintToString(origins) << ", the frames at "
      << testing::PrintToString(placed);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellPlacementTest, testing::Values(Shell::native, Shell::xwayland),
                         waylandtest::shellName);

}  // namespace
