/*
 * Lists the on-screen windows front to back over a connection it is given, converting each client
 * window to the platform's form.
 */
#include "platform/linux/windows/X11WindowServer.h"

#include "platform/linux/windows/ClientWindows.h"

namespace linuxdesktop {

X11WindowServer::X11WindowServer(X11Connection* x11) : x11_(x11) {
  // Without a live connection at construction ewmh_ stays empty, and every later query answers
  // absent.
  if (x11_ != nullptr && x11_->alive()) ewmh_.emplace(x11_->display());
}

std::optional<std::vector<platform::WindowInfo>> X11WindowServer::onScreenWindows() {
  if (!ewmh_ || !x11_->alive()) return std::nullopt;
  std::optional<std::vector<ClientWindow>> windows;
  x11_->trapReplyErrors([&] { windows = ClientWindows(*ewmh_).onScreenFrontToBack(); });
  // An absent list is passed on as absent, distinct from an empty one.
  if (!windows) return std::nullopt;
  std::vector<platform::WindowInfo> out;
  out.reserve(windows->size());
  for (const ClientWindow& window : *windows) {
    out.push_back({static_cast<std::uint32_t>(window.id), window.pid, window.kind, window.place.frame});
  }
  return out;
}

}  // namespace linuxdesktop
