#include "core/capture/WindowMatcher.h"

#include <gtest/gtest.h>

#include <limits>

namespace core::WindowMatcher {
namespace {

using platform::Rect;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr platform::Pid pid = 7;

Rect rect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

const Rect fieldWindow = rect(100, 50, 800, 600);

TEST(WindowMatcher, BoundsWithinTwoPoints) {
  struct Case {
    const char* name;
    Rect bounds;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"same bounds", rect(100, 50, 800, 600), true},
      {"x off by exactly 2", rect(102, 50, 800, 600), true},
      {"x off by 2.5", rect(97.5, 50, 800, 600), false},
      {"y off by exactly 2", rect(100, 48, 800, 600), true},
      {"y off by 2.5", rect(100, 52.5, 800, 600), false},
      {"width off by exactly 2", rect(100, 50, 802, 600), true},
      {"width off by 2.5", rect(100, 50, 797.5, 600), false},
      {"height off by exactly 2", rect(100, 50, 800, 598), true},
      {"height off by 2.5", rect(100, 50, 800, 602.5), false},
      {"all four off by 2", rect(98, 52, 802, 598), true},
      {"drawn leftwards and upwards", rect(900, 650, -800, -600), true},
      {"x not a number", rect(nan, 50, 800, 600), false},
      {"height not a number", rect(100, 50, 800, nan), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WindowCandidate> candidates = {{.id = 31, .pid = pid, .layer = 0, .frame = c.bounds}};
    EXPECT_EQ(select(candidates, pid, fieldWindow), c.matches ? std::optional<std::uint32_t>(31) : std::nullopt);
  }
}

TEST(WindowMatcher, FirstNormalWindowOfTheProcessInListOrder) {
  const std::vector<WindowCandidate> candidates = {
      {.id = 1, .pid = 8, .layer = 0, .frame = fieldWindow},
      {.id = 2, .pid = pid, .layer = 3, .frame = fieldWindow},
      {.id = 3, .pid = pid, .layer = -1, .frame = fieldWindow},
      {.id = 4, .pid = pid, .layer = 0, .frame = rect(300, 50, 800, 600)},
      {.id = 5, .pid = pid, .layer = 0, .frame = rect(101, 51, 799, 601)},
      {.id = 6, .pid = pid, .layer = 0, .frame = fieldWindow},
  };
  EXPECT_EQ(select(candidates, pid, fieldWindow), 5u);
  EXPECT_EQ(select(candidates, 8, fieldWindow), 1u);
  EXPECT_EQ(select({candidates.begin(), candidates.begin() + 4}, pid, fieldWindow), std::nullopt);
  EXPECT_EQ(select({}, pid, fieldWindow), std::nullopt);
}

TEST(WindowMatcher, FieldWindowWithoutAreaMatchesNothing) {
  for (const Rect& frame : {rect(100, 50, 0, 600), rect(100, 50, 800, 0), rect(100, 50, nan, 600)}) {
    SCOPED_TRACE(testing::Message() << frame.size.width << " x " << frame.size.height);
    const std::vector<WindowCandidate> candidates = {{.id = 9, .pid = pid, .layer = 0, .frame = frame}};
    EXPECT_EQ(select(candidates, pid, frame), std::nullopt);
  }
}

}  // namespace
}  // namespace core::WindowMatcher
