#pragma once
// The windows that hold the tap's passive grabs. While a press holds a grab,
// the server tells the windows from the focus up to the grab window that the
// focus left them for it (FocusOut with NotifyGrab). Grabbed on the root
// window, that is the focused application's top-level window: GTK then
// reports the window inactive and its field unfocused for as long as the key
// is down, and the capture that the press starts finds no field. Grabbed on
// the top-level window itself, only its descendants hear of it: GTK ignores
// what its focus window (a child of the top-level) hears, and Chromium every
// focus change of a grab. So every client window of the window manager's
// list holds the grabs; without such a list, the root window does.

#include <set>

#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class GrabWindows {
 public:
  explicit GrabWindows(X11Connection& x11) : x11_(x11) {}

  // Selects the root window's property changes, where changes of the list are told.
  void watch();
  std::set<::Window> current();
  bool changedBy(const XEvent& event);

 private:
  X11Connection& x11_;
};

}  // namespace linuxdesktop
