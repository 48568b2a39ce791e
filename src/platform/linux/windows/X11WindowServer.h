#pragma once
// The window server's list from the window manager's stacking order.

#include <optional>

#include "platform/WindowServer.h"
#include "platform/linux/windows/Ewmh.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class X11WindowServer final : public platform::WindowServer {
 public:
  // x11 may be null: no display, no list.
  explicit X11WindowServer(X11Connection* x11);

  std::optional<std::vector<platform::WindowInfo>> onScreenWindows() override;

 private:
  X11Connection* x11_;
  std::optional<Ewmh> ewmh_;
};

}  // namespace linuxdesktop
