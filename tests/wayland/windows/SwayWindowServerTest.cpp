// The window list's frames on sway: a tiled window's frame is its own area
// in its tile, without sway's border and title bar, whichever shell it has,
// as the window's client reports it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayWindowServer.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

// sway lays two tiled windows side by side, each over half of the output
// (the test desktop's only one, 1920 x 1200 at 0, 0, without gaps), the
// title bar at the top of each and the border around.
TEST(SwayWindowServerTest, TwoTiledWindowsFramesAreTheirOwnAreasInTheTwoHalvesOfTheOutput) {
  waylandtest::requireWaylandDesktop();
  nlohmann::json outputs = waylandtest::swaymsg({"-t", "get_outputs"});
  ASSERT_TRUE(outputs.is_array() && outputs.size() == 1);
  const auto& output = outputs[0]["rect"];
  const double width = output.value("width", 0.0), height = output.value("height", 0.0);

  auto windows = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
  ASSERT_NE(windows, nullptr);
  waylanddesktop::SwayWindowServer server(windows.get());
  auto left = waylandtest::startFields(waylandtest::Shell::native);
  auto right = waylandtest::startFields(waylandtest::Shell::xwayland);
  ASSERT_TRUE(left->ready() && right->ready());
  auto frameOf = [&](int pid) -> std::optional<base::Rect> {
    auto listed = server.onScreenWindows().value_or(std::vector<platform::WindowInfo>{});
    auto found = std::ranges::find(listed, std::optional<base::Pid>(pid), &platform::WindowInfo::pid);
    if (found == listed.end()) return std::nullopt;
    return found->frame;
  };
  // The window's own area as sway's tree has it.
  auto ownArea = [](int pid) {
    nlohmann::json node = waylandtest::swayWindowOf(pid);
    return base::Rect{{node["rect"].value("x", 0.0) + node["window_rect"].value("x", 0.0),
                       node["rect"].value("y", 0.0) + node["window_rect"].value("y", 0.0)},
                      {node["window_rect"].value("width", 0.0), node["window_rect"].value("height", 0.0)}};
  };
  auto within = [](const base::Rect& inner, const base::Rect& outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
  };
  const base::Rect leftHalf{{0, 0}, {width / 2, height}};
  const base::Rect rightHalf{{width / 2, 0}, {width / 2, height}};
  auto laidOut = [&] {
    auto l = frameOf(left->pid()), r = frameOf(right->pid());
    return l && r && within(*l, leftHalf) && within(*r, rightHalf) && l->size.height < height &&
           r->origin.y > 0;
  };
  ASSERT_TRUE(waylandtest::eventually(laidOut))
      << "left " << frameOf(left->pid()).value_or(base::Rect{}).size.height << " high, right at "
      << frameOf(right->pid()).value_or(base::Rect{}).origin.x;
  EXPECT_EQ(frameOf(left->pid()), ownArea(left->pid()));
  EXPECT_EQ(frameOf(right->pid()), ownArea(right->pid()));
}

}  // namespace
