/*
 * Pins how a caret's bounding rectangle becomes one point: the smaller x edge at half the height,
 * or nothing when the rectangle is implausible. The accepted and refused tables meet at the
 * limits: a width of up to 32, a height above 0 and up to 160, and coordinates within 100000
 * either way.
 */
#include "core/capture/CaretGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace base {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in Point's own namespace to
// show coordinates in a failure message.
void PrintTo(const Point& point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }
}  // namespace base

namespace core::CaretGeometry {
namespace {

using base::Point;
using base::Rect;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Rect rect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

TEST(CaretGeometry, PointAtTheLeftEdgeHalfwayDown) {
  struct Case {
    const char* name;
    Rect bounds;
    std::optional<Point> expected;
  };
  // For rect(50, 20, -10, 18) the left edge is 50 - 10 = 40 and the middle is 20 + 18 / 2 = 29.
  // The last row starts beyond the limit at 100005, yet passes because its smaller edge is 99995.
  const std::vector<Case> cases = {
      {"empty range", rect(10, 20, 0, 18), Point{10, 29}},
      {"widest caret", rect(10, 20, 32, 18), Point{10, 29}},
      {"tallest caret", rect(10, 20, 2, 160), Point{10, 100}},
      {"negative width counts from the smaller edge", rect(50, 20, -10, 18), Point{40, 29}},
      {"negative height counts from the smaller edge", rect(10, 38, 0, -18), Point{10, 29}},
      {"far right edge", rect(100000, 0, 0, 10), Point{100000, 5}},
      {"far left edge", rect(-100000, -100000, 0, 10), Point{-100000, -99995}},
      {"limit applies to the smaller edge", rect(100005, 0, -10, 10), Point{99995, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(point(c.bounds), c.expected);
  }
}

TEST(CaretGeometry, ImplausibleBoundsGiveNoPoint) {
  struct Case {
    const char* name;
    Rect bounds;
  };
  // The NaN rows guard the way the limits are written: a comparison with NaN is false, so a test
  // of the form "refuse if greater" would let them through.
  const std::vector<Case> cases = {
      {"too wide", rect(10, 20, 33, 18)},
      {"just too wide", rect(10, 20, 32.5, 18)},
      {"too wide leftwards", rect(10, 20, -33, 18)},
      {"no height", rect(10, 20, 0, 0)},
      {"too tall", rect(10, 20, 0, 160.5)},
      {"too tall upwards", rect(10, 20, 0, -161)},
      {"too far right", rect(100000.5, 20, 0, 18)},
      {"too far left", rect(-100000.5, 20, 0, 18)},
      {"too far down", rect(10, 100000.5, 0, 18)},
      {"too far up", rect(10, -100001, 0, 18)},
      {"x not a number", rect(nan, 20, 0, 18)},
      {"y infinite", rect(10, inf, 0, 18)},
      {"width not a number", rect(10, 20, nan, 18)},
      {"width infinite", rect(10, 20, -inf, 18)},
      {"height not a number", rect(10, 20, 0, nan)},
      {"height infinite", rect(10, 20, 0, inf)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(point(c.bounds), std::nullopt);
  }
}

}  // namespace
}  // namespace core::CaretGeometry
