// The window list's frames on sway: a tiled window's frame is its whole
// tile, sway's border and title bar included, whichever shell it has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayWindowServer.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

// sway lays two tiled windows side by side, each over half of the output
// (the test desktop's only one, 1920 x 1200 at 0, 0, without gaps).
TEST(SwayWindowServerTest, TwoTiledWindowsFramesAreTheTwoHalvesOfTheOutput) {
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
  const base::Rect leftHalf{{0, 0}, {width / 2, height}};
  const base::Rect rightHalf{{width / 2, 0}, {width / 2, height}};
  EXPECT_TRUE(waylandtest::eventually([&] { return frameOf(left->pid()) == leftHalf && frameOf(right->pid()) == rightHalf; }))
      << "left " << frameOf(left->pid()).value_or(base::Rect{}).size.height << " high, right at "
      << frameOf(right->pid()).value_or(base::Rect{}).origin.x;
}

}  // namespace
