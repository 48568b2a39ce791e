#pragma once
// The insertion point drawn from the bounds of an empty text range.

#include <optional>

#include "platform/Accessibility.h"

namespace core::CaretGeometry {

std::optional<platform::Point> point(const platform::Rect& bounds);

}  // namespace core::CaretGeometry
