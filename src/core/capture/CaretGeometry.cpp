#include "core/capture/CaretGeometry.h"

#include <cmath>

#include "base/geometry/StandardRect.h"

namespace core::CaretGeometry {

namespace {

// Bounds this far off or this large are not a caret but a broken answer.
constexpr double largestCoordinate = 100000;
constexpr double largestWidth = 32;
constexpr double largestHeight = 160;

}  // namespace

std::optional<base::Point> point(const base::Rect& bounds) {
  if (!base::StandardRect::isFinite(bounds)) return std::nullopt;
  double minX = base::StandardRect::minX(bounds);
  if (std::fabs(minX) > largestCoordinate || std::fabs(base::StandardRect::minY(bounds)) > largestCoordinate)
    return std::nullopt;
  // A standardized width is never negative, so only its upper bound is left.
  if (base::StandardRect::width(bounds) > largestWidth) return std::nullopt;
  double height = base::StandardRect::height(bounds);
  if (height <= 0 || height > largestHeight) return std::nullopt;
  return base::Point{minX, base::StandardRect::midY(bounds)};
}

}  // namespace core::CaretGeometry
