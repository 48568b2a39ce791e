#include "core/capture/WindowMatcher.h"

#include <cmath>

#include "core/capture/StandardRect.h"

namespace core::WindowMatcher {

namespace {

// Inclusive, and false for NaN: window bounds and accessibility frames are
// rounded differently, by up to two points.
bool near(double a, double b) { return std::fabs(a - b) <= 2; }

bool sameBounds(const platform::Rect& a, const platform::Rect& b) {
  return near(StandardRect::minX(a), StandardRect::minX(b)) && near(StandardRect::minY(a), StandardRect::minY(b)) &&
         near(StandardRect::width(a), StandardRect::width(b)) &&
         near(StandardRect::height(a), StandardRect::height(b));
}

}  // namespace

std::optional<std::uint32_t> select(const std::vector<platform::WindowInfo>& windows, platform::Pid pid,
                                    const platform::Rect& frame) {
  if (!(StandardRect::width(frame) > 0) || !(StandardRect::height(frame) > 0)) return std::nullopt;
  for (const platform::WindowInfo& window : windows) {
    if (window.pid != pid || window.kind != platform::WindowKind::application) continue;
    if (sameBounds(window.frame, frame)) return window.number;
  }
  return std::nullopt;
}

}  // namespace core::WindowMatcher
