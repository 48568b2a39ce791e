/*
 * Finds the window that an accessibility frame belongs to, by process, window kind and nearly
 * equal bounds, and returns its number.
 */
#include "core/capture/WindowMatcher.h"

#include <cmath>

#include "base/geometry/StandardRect.h"

namespace core::WindowMatcher {

namespace {

// Inclusive, and false for NaN: window bounds and accessibility frames are
// rounded differently, by up to two points.
bool near(double a, double b) { return std::fabs(a - b) <= 2; }

// All four measures must be near: a left edge of 100 matches 102 but not 103, however well the
// rest agrees.
bool sameBounds(const base::Rect& a, const base::Rect& b) {
  return near(base::StandardRect::minX(a), base::StandardRect::minX(b)) && near(base::StandardRect::minY(a), base::StandardRect::minY(b)) &&
         near(base::StandardRect::width(a), base::StandardRect::width(b)) &&
         near(base::StandardRect::height(a), base::StandardRect::height(b));
}

}  // namespace

std::optional<std::uint32_t> select(const std::vector<platform::WindowInfo>& windows, base::Pid pid,
                                    const base::Rect& frame) {
  // The negated form also turns away a NaN size.
  if (!(base::StandardRect::width(frame) > 0) || !(base::StandardRect::height(frame) > 0)) return std::nullopt;
  for (const platform::WindowInfo& window : windows) {
    if (window.pid != pid || window.kind != platform::WindowKind::application) continue;
    // The first match in list order wins, so of two windows with the same bounds the earlier one
    // is chosen.
    if (sameBounds(window.frame, frame)) return window.number;
  }
  return std::nullopt;
}

}  // namespace core::WindowMatcher
