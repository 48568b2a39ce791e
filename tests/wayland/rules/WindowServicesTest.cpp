// The window services' own rules: which of sway's windows are listed and by
// what number, what a picture paints out, and the services without sway.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <unistd.h>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/windows/CoveredParts.h"
#include "platform/wayland/windows/OnScreenWindows.h"
#include "platform/wayland/windows/SwayScreenCapture.h"
#include "platform/wayland/windows/SwayWindowServer.h"
#include "platform/wayland/windows/SwayWorkspace.h"

namespace {

using waylanddesktop::sway::Rect;
using waylanddesktop::sway::SwayWindow;

// Every window gets the same pid, so the id and the visibility are what tells the listed ones
// apart below.
SwayWindow window(std::int64_t id, bool visible) {
  SwayWindow out;
  out.id = id;
  out.pid = 100;
  out.visible = visible;
  return out;
}

TEST(WindowServicesTest, TheWindowsOnScreenKeepTheirOrderAndAreNumberedByTheirContainer) {
  // 4294967295, held in 64 bits so that largest + 1 is 4294967296 and does not wrap to 0.
  const std::int64_t largest = std::numeric_limits<std::uint32_t>::max();
  auto shown = waylanddesktop::onScreen(
      {window(9, true), window(4, false), window(largest, true), window(largest + 1, true), window(0, true),
       window(5, true)});
  std::vector<std::uint32_t> numbers;
  for (const auto& each : shown) numbers.push_back(each.number);
  // Three of six remain: 4 is hidden, largest + 1 needs a 33rd bit and 0 is refused as well. The 5
  // after the largest shows the order is the input's, not a sorted one.
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{9, static_cast<std::uint32_t>(largest), 5}))
      << "the hidden window, and the ids no number can carry, are left out";
}

TEST(WindowServicesTest, WhatCoversAWindowIsPaintedOutOfItsPictureRoundedOutwards) {
  const Rect area{960, 25, 400, 300};  // the window's own area
  struct Case {
    const char* what;
    Rect frame;
    int width, height;
    std::vector<Rect> parts;
  };
  // Frames are in the layout's coordinates like area, parts in the picture's pixels counted from
  // its top left. At half the size the frame's edges lie 101 and 202 across, 100 and 151 down:
  // halved, 50.5 to 101 and 50 to 75.5. Rounding outwards gives 50 to 101 and 50 to 76, hence {50,
  // 50, 51, 26}.
  const Case cases[] = {
      {"beside it, sharing an edge", {560, 25, 400, 300}, 400, 300, {}},
      {"below it, sharing an edge", {960, 325, 400, 300}, 400, 300, {}},
      {"over its middle", {1060, 125, 100, 50}, 400, 300, {{100, 100, 100, 50}}},
      {"over a corner, reaching past it", {1300, 0, 500, 50}, 400, 300, {{340, 0, 60, 25}}},
      {"at half the size", {1061, 125, 101, 51}, 200, 150, {{50, 50, 51, 26}}},
      {"at twice the size", {1060, 125, 1, 1}, 800, 600, {{200, 200, 2, 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waylanddesktop::coveredParts(area, {c.frame}, c.width, c.height), c.parts) << c.what;
  }
  // An area of no size has no scale to the picture (10 / 0), so no parts must come back.
  EXPECT_TRUE(waylanddesktop::coveredParts({0, 0, 0, 0}, {{0, 0, 10, 10}}, 10, 10).empty()) << "no area";
}

TEST(WindowServicesTest, BlackenedPartsAreBlackAndNothingElseIs) {
  base::Image picture{4, 3, {}};
  picture.bgrx.assign(4 * 3 * 4, 0xff);
  waylanddesktop::blacken(picture, {{1, 1, 2, 2}});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The part spans rows 1 and 2 and ends with the picture, so y needs no upper bound; column 3
      // stays outside.
      bool inside = x >= 1 && x < 3 && y >= 1;
      const std::uint8_t* at = picture.bgrx.data() + (y * 4 + x) * 4;
      // A pixel with only some channels blackened is neither all 0 nor all 0xff, so one of these
      // two checks fails wherever it lies.
      EXPECT_EQ(at[0] == 0 && at[1] == 0 && at[2] == 0, inside) << x << ", " << y;
      EXPECT_EQ(at[0] == 0xff && at[1] == 0xff && at[2] == 0xff, !inside) << x << ", " << y;
    }
  }
}

// Without sway: nothing listed, nobody in front, and the pictures' calls
// complete later on the loop, absent.
TEST(WindowServicesTest, WithoutSwayEveryServiceAnswersNothing) {
  linuxdesktop::GlibMainLoop loop;
  waylanddesktop::SwayWorkspace workspace(nullptr, loop);
  EXPECT_FALSE(workspace.frontmostApplication().has_value());
  EXPECT_FALSE(workspace.runningApplication(getpid()).has_value());
  EXPECT_NE(workspace.observeActivation([](const platform::RunningApplication&) {}), nullptr);
  EXPECT_FALSE(waylanddesktop::SwayWindowServer(nullptr).onScreenWindows().has_value());

  waylanddesktop::SwayScreenCapture capture(nullptr, nullptr);
  int completions = 0;
  // Both start true, so that false at the end proves the callback ran and brought nothing.
  bool content = true, image = true;
  capture.getShareableContent([&](auto windows) {
    content = windows.has_value();
    ++completions;
  });
  capture.captureImage(7, 100, 100, [&](auto picture) {
    image = picture.has_value();
    ++completions;
  });
  // Nothing has run the loop yet, so a completion counted here came from inside the call itself.
  EXPECT_EQ(completions, 0) << "completed within the call";
  EXPECT_TRUE(loop.runUntil([&] { return completions == 2; }, 5));
  EXPECT_FALSE(content);
  EXPECT_FALSE(image);
}

}  // namespace
