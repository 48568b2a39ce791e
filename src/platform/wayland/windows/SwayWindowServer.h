#pragma once
// The window list from sway's tree: the visible windows front to back, each
// numbered by its container id, with its frame (sway's border and title bars
// included) in layout coordinates. Floating windows are sway's floating
// layer, which stands above the tiled windows; a tiled window is an
// application window.

#include <optional>
#include <vector>

#include "platform/WindowServer.h"
#include "platform/wayland/sway/SwayWindows.h"

namespace waylanddesktop {

class SwayWindowServer final : public platform::WindowServer {
 public:
  // windows may be null: sway does not answer, no list.
  explicit SwayWindowServer(sway::SwayWindows* windows) : windows_(windows) {}

  std::optional<std::vector<platform::WindowInfo>> onScreenWindows() override;

 private:
  sway::SwayWindows* windows_;
};

}  // namespace waylanddesktop
