#pragma once
// The pixel size of a window's picture: at most 1600 x 1000, at most twice
// the window's size in points, at least 1 x 1, proportions kept up to rounding.

#include <cstdint>
#include <optional>

#include "base/geometry/Geometry.h"

namespace core::ScreenshotSize {

inline constexpr double largestWidth = 1600;
inline constexpr double largestHeight = 1000;
inline constexpr double largestScale = 2;

struct Pixels {
  std::int64_t width = 0;
  std::int64_t height = 0;
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// Absent for a frame that is not finite.
std::optional<Pixels> forWindow(const base::Rect& frame);

}  // namespace core::ScreenshotSize
