#include "core/capture/CaretGeometry.h"

#include <cmath>

#include "core/capture/StandardRect.h"

namespace core::CaretGeometry {

namespace {

// Bounds this far off or this large are not a caret but a broken answer.
constexpr double largestCoordinate = 100000;
constexpr double largestWidth = 32;
constexpr double largestHeight = 160;

}  // namespace

std::optional<platform::Point> point(const platform::Rect& bounds) {
  if (!StandardRect::isFinite(bounds)) return std::nullopt;
  double minX = StandardRect::minX(bounds);
  if (std::fabs(minX) > largestCoordinate || std::fabs(StandardRect::minY(bounds)) > largestCoordinate)
    return std::nullopt;
  // A standardized width is never negative, so only its upper bound is left.
  if (StandardRect::width(bounds) > largestWidth) return std::nullopt;
  double height = StandardRect::height(bounds);
  if (height <= 0 || height > largestHeight) return std::nullopt;
  return platform::Point{minX, StandardRect::midY(bounds)};
}

}  // namespace core::CaretGeometry
