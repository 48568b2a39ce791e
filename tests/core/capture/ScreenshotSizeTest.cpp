/*
 * Checks the pixel size chosen for a window's screenshot: twice the window's size, shrunk in
 * proportion to fit 1600 x 1000, and at least 1 pixel each way. The sign of a size is ignored, and
 * a frame with a non-finite origin or size gives no result.
 */
#include "core/capture/ScreenshotSize.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace core::ScreenshotSize {

void PrintTo(const Pixels& pixels, std::ostream* os) { *os << pixels.width << " x " << pixels.height; }

namespace {

using base::Rect;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Rect window(double width, double height) { return {{-1200, 340}, {width, height}}; }

TEST(ScreenshotSize, FitsTheLimitsAndKeepsProportions) {
  struct Case {
    Rect frame;
    Pixels expected;
  };
  // An 800 x 600 window doubles to 1600 x 1200, and the height limit scales that by 1000 / 1200 to
  // 1333 x 1000. Fractions are cut off, not rounded: 333.3 doubles to 666.6 and gives 666.
  const std::vector<Case> cases = {
      {window(800, 600), {1333, 1000}},
      {window(400, 300), {800, 600}},
      {window(3200, 1000), {1600, 500}},
      {window(1600, 1000), {1600, 1000}},
      {window(333.3, 222.2), {666, 444}},
      {window(0.5, 0.5), {1, 1}},
      {window(0, 0), {1, 1}},
      {window(16000, 10), {1600, 1}},
      {window(-800, -600), {1333, 1000}},
      {window(-400, 300), {800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.size.width << " x " << c.frame.size.height);
    EXPECT_EQ(forWindow(c.frame), c.expected);
  }
}

TEST(ScreenshotSize, FrameThatIsNotFiniteHasNoSize) {
  for (const Rect& frame : {window(inf, 600), window(800, nan), window(-inf, -inf), Rect{{nan, 0}, {800, 600}},
                            Rect{{0, inf}, {800, 600}}}) {
    SCOPED_TRACE(testing::Message() << frame.origin.x << ", " << frame.origin.y << ", " << frame.size.width << " x "
                                    << frame.size.height);
    EXPECT_EQ(forWindow(frame), std::nullopt);
  }
}

}  // namespace
}  // namespace core::ScreenshotSize
