#pragma once
// Before a spare key is given another character, the application with the
// focus must have taken the keys typed on it. Native Wayland clients get keys
// and keymaps in order, as sent. Xwayland does not: it applies a new keymap
// the moment it reads it but queues the keys read with it, so the keys of an
// X client would be looked up in the next keymap. An X client with the focus
// is therefore pinged as the X11 backend pings it, with its fixed pause for
// one that does not answer.

#include <memory>

#include "platform/shared/keyboard/CatchUp.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace waylanddesktop {

class XwaylandCatchUp {
 public:
  // xwayland: a connection to the session's Xwayland, or null without one.
  XwaylandCatchUp(linuxdesktop::X11Connection* xwayland, linuxdesktop::GlibMainLoop& loop);
  // Returns once the focused X client has caught up; at once when the focus
  // is a native window.
  void wait();

 private:
  static constexpr double kTimeoutSeconds = 0.25;
  static constexpr double kUnansweredSeconds = 0.040;

  linuxdesktop::X11Connection* xwayland_;
  linuxdesktop::GlibMainLoop& loop_;
  std::unique_ptr<linuxdesktop::CatchUp> catchUp_;
};

}  // namespace waylanddesktop
