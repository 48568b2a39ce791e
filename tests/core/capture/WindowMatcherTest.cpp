/*
 * Checks how the window around a field is found in a window list: the first entry that belongs to
 * the process, is of the application kind and has nearly the same bounds gives its number.
 * Position and size may each be off by 2 points, inclusive. Without such an entry, or when the
 * field's window has no usable area, the result is empty.
 */
#include "core/capture/WindowMatcher.h"

#include <gtest/gtest.h>

#include <limits>

namespace core::WindowMatcher {
namespace {

using base::Rect;
using platform::WindowInfo;
using platform::WindowKind;
constexpr WindowKind application = WindowKind::application;
constexpr WindowKind floating = WindowKind::floating;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr base::Pid pid = 7;

Rect rect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

const Rect fieldWindow = rect(100, 50, 800, 600);

TEST(WindowMatcher, BoundsWithinTwoPoints) {
  struct Case {
    const char* name;
    Rect bounds;
    bool matches;
  };
  // The four differences are judged one by one and do not add up, so all four may be off by 2.
  // Negative sizes are normalised first: 900 - 800 = 100 and 650 - 600 = 50 give the field's
  // window again.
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
    const std::vector<WindowInfo> windows = {{.number = 31, .pid = pid, .kind = application, .frame = c.bounds}};
    EXPECT_EQ(select(windows, pid, fieldWindow), c.matches ? std::optional<std::uint32_t>(31) : std::nullopt);
  }
}

TEST(WindowMatcher, FirstApplicationWindowOfTheProcessInListOrder) {
  // For process 7, windows 1 to 4 each fail on one point: another process, the floating kind, an
  // unknown process, and an x that is 200 off. Window 5 is off by 1 in each value and still wins
  // over 6, an exact match, because list order decides and not closeness.
  const std::vector<WindowInfo> windows = {
      {.number = 1, .pid = 8, .kind = application, .frame = fieldWindow},
      {.number = 2, .pid = pid, .kind = floating, .frame = fieldWindow},
      {.number = 3, .pid = std::nullopt, .kind = application, .frame = fieldWindow},
      {.number = 4, .pid = pid, .kind = application, .frame = rect(300, 50, 800, 600)},
      {.number = 5, .pid = pid, .kind = application, .frame = rect(101, 51, 799, 601)},
      {.number = 6, .pid = pid, .kind = application, .frame = fieldWindow},
  };
  EXPECT_EQ(select(windows, pid, fieldWindow), 5u);
  EXPECT_EQ(select(windows, 8, fieldWindow), 1u);
  EXPECT_EQ(select({windows.begin(), windows.begin() + 4}, pid, fieldWindow), std::nullopt);
  EXPECT_EQ(select({}, pid, fieldWindow), std::nullopt);
}

TEST(WindowMatcher, FieldWindowWithoutAreaMatchesNothing) {
  for (const Rect& frame : {rect(100, 50, 0, 600), rect(100, 50, 800, 0), rect(100, 50, nan, 600)}) {
    SCOPED_TRACE(testing::Message() << frame.size.width << " x " << frame.size.height);
    // The listed window has the very frame that is searched for, so a zero size differs by 0 and
    // is refused purely for its lack of area.
    const std::vector<WindowInfo> windows = {{.number = 9, .pid = pid, .kind = application, .frame = frame}};
    EXPECT_EQ(select(windows, pid, frame), std::nullopt);
  }
}

}  // namespace
}  // namespace core::WindowMatcher
