#pragma once
// The window list from sway's tree: the visible windows front to back, each
// numbered by its container id, with its frame in layout coordinates. The
// frame is the window's own area: sway draws the border and title bars
// itself, outside every client, and what the clients report of their
// windows (AT-SPI's frames, which the session matches windows by) is that
// area, natively and under Xwayland alike; the pictures are of it too.
// Every window of the tree is an application window: sway keeps none above
// the others the way a window kept on top is; its floating layer holds the
// dialogs and the windows the user floated, ordinary windows of their
// applications. What stands above them (panels, notifications, menus) is no
// window of the tree.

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
