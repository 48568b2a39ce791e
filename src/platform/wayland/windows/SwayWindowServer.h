#pragma once
// The window list from sway's tree: the visible windows front to back, each
// numbered by its container id, with its frame in layout coordinates. The
// frame is the window's own area: sway draws the border and title bars
// itself, outside every client, and what the clients report of their
// windows (AT-SPI's frames, which the session matches windows by) is that
// area, natively and under Xwayland alike; the pictures are of it too.
// Floating windows are sway's floating layer, which stands above the tiled
// windows; a tiled window is an application window.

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
