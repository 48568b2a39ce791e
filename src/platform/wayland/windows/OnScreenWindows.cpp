/*
 * Narrows sway's windows to the visible ones a 32-bit number can name, and turns integer
 * rectangles into floating-point ones.
 */
#include "platform/wayland/windows/OnScreenWindows.h"

#include <limits>

namespace waylanddesktop {

std::vector<NumberedWindow> onScreen(const std::vector<sway::SwayWindow>& windows) {
  std::vector<NumberedWindow> out;
  for (const sway::SwayWindow& window : windows) {
    // Must precede the cast, which would turn id 4294967297 into 1, possibly another window's
    // number.
    if (!window.visible || window.id <= 0 || window.id > std::numeric_limits<std::uint32_t>::max()) continue;
    out.push_back({static_cast<std::uint32_t>(window.id), window});
  }
  return out;
}

base::Rect pointsOf(const sway::Rect& rect) {
  return {{static_cast<double>(rect.x), static_cast<double>(rect.y)},
          {static_cast<double>(rect.width), static_cast<double>(rect.height)}};
}

}  // namespace waylanddesktop
