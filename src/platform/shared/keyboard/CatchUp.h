#pragma once
// Waits until the application with the keyboard focus has handled every
// event it was sent so far. Applications answer the window manager's ping
// (_NET_WM_PING) in order with their other events, and they look keys up in
// the keymap as they handle them: once the answer is back, the keycodes typed
// before it can be remapped.

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class CatchUp {
 public:
  CatchUp(X11Connection& x11, GlibMainLoop& loop) : x11_(x11), loop_(loop) {}

  // False when no application answered within timeoutSeconds (or the focus
  // has none that takes pings); a window that did not answer is not asked again.
  bool wait(double timeoutSeconds);

 private:
  ::Window pingable();
  bool ping(::Window window, double timeoutSeconds);

  X11Connection& x11_;
  GlibMainLoop& loop_;
  ::Window silent_ = None;  // the last window that did not answer
  long stamp_ = 0;
};

}  // namespace linuxdesktop
