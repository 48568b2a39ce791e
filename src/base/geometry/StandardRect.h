#pragma once
// Measures of a standardized rectangle: a negative width or height counts as
// its absolute value, with the origin moved to the smaller edge.

#include <cmath>

#include "base/geometry/Geometry.h"

namespace base::StandardRect {

inline double minX(const Rect& r) { return r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x; }
inline double minY(const Rect& r) { return r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y; }
inline double width(const Rect& r) { return std::fabs(r.size.width); }
inline double height(const Rect& r) { return std::fabs(r.size.height); }
inline double maxY(const Rect& r) { return minY(r) + height(r); }
inline double midY(const Rect& r) { return minY(r) + height(r) / 2; }
// Origin and size both finite: neither infinite nor NaN.
inline bool isFinite(const Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

}  // namespace base::StandardRect
