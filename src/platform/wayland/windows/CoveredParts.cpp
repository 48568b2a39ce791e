/*
 * Clips each frame in front to the pictured area, scales the overlap to picture pixels, and zeroes
 * those pixels.
 */
#include "platform/wayland/windows/CoveredParts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace waylanddesktop {

std::vector<sway::Rect> coveredParts(const sway::Rect& area, const std::vector<sway::Rect>& inFront, int width,
                                     int height) {
  std::vector<sway::Rect> parts;
  // Also keeps the divisions below from dividing by zero.
  if (area.width <= 0 || area.height <= 0) return parts;
  const double sx = static_cast<double>(width) / area.width;
  const double sy = static_cast<double>(height) / area.height;
  for (const sway::Rect& frame : inFront) {
    int left = std::max(frame.x, area.x);
    int top = std::max(frame.y, area.y);
    int right = std::min(frame.x + frame.width, area.x + area.width);
    int bottom = std::min(frame.y + frame.height, area.y + area.height);
    // Frames that miss the area or only touch its edge cover nothing.
    if (left >= right || top >= bottom) continue;
    // For an area at x 0, 100 wide and pictured 50 wide, an overlap from 11 to 21 scales to 5.5
    // and 10.5, giving x0 5, x1 11 and a part 6 wide.
    int x0 = static_cast<int>(std::floor((left - area.x) * sx));
    int y0 = static_cast<int>(std::floor((top - area.y) * sy));
    int x1 = std::min(width, static_cast<int>(std::ceil((right - area.x) * sx)));
    int y1 = std::min(height, static_cast<int>(std::ceil((bottom - area.y) * sy)));
    parts.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return parts;
}

void blacken(base::Image& picture, const std::vector<sway::Rect>& parts) {
  for (const sway::Rect& part : parts) {
    for (int y = part.y; y < part.y + part.height; ++y) {
      // Rows are packed at four bytes a pixel; nothing is clipped here.
      std::uint8_t* row = picture.bgrx.data() + (static_cast<std::size_t>(y) * picture.width + part.x) * 4;
      std::memset(row, 0, static_cast<std::size_t>(part.width) * 4);
    }
  }
}

}  // namespace waylanddesktop
