#pragma once
// The insertion point drawn from the bounds of an empty text range.

#include <optional>

#include "base/geometry/Geometry.h"

namespace core::CaretGeometry {

std::optional<base::Point> point(const base::Rect& bounds);

}  // namespace core::CaretGeometry
