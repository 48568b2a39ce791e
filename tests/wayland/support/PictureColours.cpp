/*
 * Compares one pixel with an expected colour, allowing each channel to be up to 15 off.
 */
#include "wayland/support/PictureColours.h"

#include <cstdlib>

namespace waylandtest {

testing::AssertionResult near(const base::Image& image, int x, int y, Colour expected) {
  // Rows are packed, four bytes a pixel; (x, y) must lie inside.
  const std::uint8_t* at = image.bgrx.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  Colour got{at[2], at[1], at[0]};
  if (std::abs(got.r - expected.r) < 16 && std::abs(got.g - expected.g) < 16 && std::abs(got.b - expected.b) < 16) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b;
}

}  // namespace waylandtest
