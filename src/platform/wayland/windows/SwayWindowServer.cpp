/*
 * Builds each answer from a fresh reading of sway's tree, filtered and numbered by onScreen().
 */
#include "platform/wayland/windows/SwayWindowServer.h"

#include "platform/wayland/windows/OnScreenWindows.h"

namespace waylanddesktop {

std::optional<std::vector<platform::WindowInfo>> SwayWindowServer::onScreenWindows() {
  auto windows = windows_ != nullptr ? windows_->list() : std::nullopt;
  // Absent means sway gave no list; an empty list means no window passed onScreen().
  if (!windows) return std::nullopt;
  std::vector<platform::WindowInfo> out;
  for (const NumberedWindow& shown : onScreen(*windows)) {
    out.push_back({shown.number, shown.window.pid, platform::WindowKind::application, pointsOf(shown.window.rect)});
  }
  return out;
}

}  // namespace waylanddesktop
