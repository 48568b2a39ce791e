#include "platform/wayland/accessibility/ScreenOffset.h"

#include <algorithm>

namespace waylanddesktop {

namespace {

using linuxdesktop::WindowFrame;

// The one window of several that frame shows, if the sizes and the focus tell it.
const sway::SwayWindow* windowShowing(const std::vector<const sway::SwayWindow*>& own, const WindowFrame& frame) {
  std::vector<const sway::SwayWindow*> sized;
  std::ranges::copy_if(own, std::back_inserter(sized), [&](const sway::SwayWindow* window) {
    return window->rect.width == frame.size.width && window->rect.height == frame.size.height;
  });
  auto focused = std::ranges::find_if(sized, &sway::SwayWindow::focused);
  if (frame.active && focused != sized.end()) return *focused;
  // An inactive frame is not the focused window; an active one whose window
  // sway has not focused (yet) is any of that size.
  if (!frame.active) std::erase_if(sized, [](const sway::SwayWindow* window) { return window->focused; });
  return sized.size() == 1 ? sized.front() : nullptr;
}

}  // namespace

std::optional<base::Point> screenOffset(const std::vector<sway::SwayWindow>& windows, int pid,
                                        const linuxdesktop::FrameRead& frame) {
  std::vector<const sway::SwayWindow*> own;
  for (const sway::SwayWindow& window : windows) {
    if (window.pid == pid) own.push_back(&window);
  }
  if (own.empty()) return std::nullopt;
  const sway::SwayWindow* chosen = own.front();
  if (own.size() > 1) {
    std::optional<WindowFrame> shown = frame();
    chosen = shown ? windowShowing(own, *shown) : nullptr;
  }
  if (chosen == nullptr) return std::nullopt;
  if (chosen->shell == sway::Shell::xwayland) return base::Point{};
  return base::Point{static_cast<double>(chosen->rect.x), static_cast<double>(chosen->rect.y)};
}

}  // namespace waylanddesktop
