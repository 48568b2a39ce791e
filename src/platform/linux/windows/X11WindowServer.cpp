#include "platform/linux/windows/X11WindowServer.h"

#include "platform/linux/windows/ClientWindows.h"

namespace linuxdesktop {

X11WindowServer::X11WindowServer(X11Connection* x11) : x11_(x11) {
  if (x11_ != nullptr && x11_->alive()) ewmh_.emplace(x11_->display());
}

std::optional<std::vector<platform::WindowInfo>> X11WindowServer::copyWindowInfo(std::uint32_t options,
                                                                                 std::uint32_t) {
  constexpr std::uint32_t supported = platform::kCGWindowListOptionOnScreenOnly |
                                      platform::kCGWindowListExcludeDesktopElements;
  if (!ewmh_ || !x11_->alive() || (options & ~supported) != 0) return std::nullopt;
  WindowFilter filter{(options & platform::kCGWindowListOptionOnScreenOnly) != 0,
                      (options & platform::kCGWindowListExcludeDesktopElements) != 0};
  std::optional<std::vector<ClientWindow>> windows;
  x11_->trapReplyErrors([&] { windows = ClientWindows(*ewmh_).frontToBack(filter); });
  if (!windows) return std::nullopt;
  std::vector<platform::WindowInfo> out;
  out.reserve(windows->size());
  for (const ClientWindow& window : *windows) {
    out.push_back({static_cast<std::uint32_t>(window.id), window.pid, window.layer, window.place.frame});
  }
  return out;
}

}  // namespace linuxdesktop
