#pragma once
// The frontmost application on a Wayland desktop. The X11 backend asks for
// _NET_ACTIVE_WINDOW, which Xwayland sets for X windows only. The
// compositor knows (sway names the focused window's process); where it does
// not tell, the application whose AT-SPI frame has the state ACTIVE is in
// front, as its toolkit sets that state when its window takes the keyboard.

#include <functional>
#include <optional>

#include "platform/linux/accessibility/AtspiSession.h"

namespace waylanddesktop {

class FrontmostApplication {
 public:
  // compositorFocus: the focused window's process where the compositor
  // tells it (absent otherwise, or when nothing has the focus).
  FrontmostApplication(linuxdesktop::AtspiSession& session, std::function<std::optional<int>()> compositorFocus)
      : session_(session), compositorFocus_(std::move(compositorFocus)) {}

  std::optional<int> pid();
  // The AT-SPI answer alone, for compositors that tell nothing.
  std::optional<int> pidWithActiveFrame();

 private:
  linuxdesktop::AtspiSession& session_;
  std::function<std::optional<int>()> compositorFocus_;
};

}  // namespace waylanddesktop
