#pragma once
// Reading a picture's colours in the tests of window pictures: each channel
// within a little of the one expected, as scaling and the compositor's
// copy leave it.

#include <gtest/gtest.h>

#include "base/image/Image.h"

namespace waylandtest {

struct Colour {
  int r, g, b;
};

inline constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};

// The colour at (x, y) of a BGRX picture.
testing::AssertionResult near(const base::Image& image, int x, int y, Colour expected);

}  // namespace waylandtest
