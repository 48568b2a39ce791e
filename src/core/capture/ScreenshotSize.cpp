#include "core/capture/ScreenshotSize.h"

#include <algorithm>
#include <cmath>

#include "base/geometry/StandardRect.h"

namespace core::ScreenshotSize {

namespace {

// The fraction is dropped, never rounded up, and a side is never empty.
std::int64_t pixels(double scale, double points) {
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::trunc(scale * points)));
}

}  // namespace

std::optional<Pixels> forWindow(const base::Rect& frame) {
  if (!base::StandardRect::isFinite(frame)) return std::nullopt;
  double w = base::StandardRect::width(frame);
  double h = base::StandardRect::height(frame);
  double scale = std::min({largestWidth / std::max(w, 1.0), largestHeight / std::max(h, 1.0), largestScale});
  return Pixels{pixels(scale, w), pixels(scale, h)};
}

}  // namespace core::ScreenshotSize
