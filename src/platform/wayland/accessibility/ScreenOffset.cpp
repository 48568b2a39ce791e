#include "platform/wayland/accessibility/ScreenOffset.h"

#include <algorithm>

namespace waylanddesktop {

std::optional<Offset> screenOffset(const std::vector<sway::SwayWindow>& windows, int pid, int frameWidth,
                                   int frameHeight) {
  std::vector<const sway::SwayWindow*> own;
  for (const sway::SwayWindow& window : windows) {
    if (window.pid == pid) own.push_back(&window);
  }
  if (own.empty()) return std::nullopt;
  const sway::SwayWindow* chosen = own.size() == 1 ? own.front() : nullptr;
  if (chosen == nullptr) {
    auto sized = [&](const sway::SwayWindow* window) {
      return window->rect.width == frameWidth && window->rect.height == frameHeight;
    };
    auto focused = std::ranges::find_if(own, [&](const sway::SwayWindow* window) { return window->focused && sized(window); });
    auto any = std::ranges::find_if(own, sized);
    if (focused != own.end()) {
      chosen = *focused;
    } else if (any != own.end() && std::ranges::count_if(own, sized) == 1) {
      chosen = *any;
    } else {
      return std::nullopt;
    }
  }
  if (chosen->shell == sway::Shell::xwayland) return Offset{};
  return Offset{chosen->rect.x, chosen->rect.y};
}

}  // namespace waylanddesktop
