#include "platform/wayland/keyboard/XwaylandCatchUp.h"

#include <X11/Xatom.h>

namespace waylanddesktop {

XwaylandCatchUp::XwaylandCatchUp(linuxdesktop::X11Connection* xwayland, linuxdesktop::GlibMainLoop& loop)
    : xwayland_(xwayland), loop_(loop) {
  if (xwayland_ != nullptr) catchUp_ = std::make_unique<linuxdesktop::CatchUp>(*xwayland_, loop_);
}

void XwaylandCatchUp::wait() {
  if (xwayland_ == nullptr || !xwayland_->alive()) return;
  // The compositor names the focused X window here, and 0 while a native one has the focus.
  auto active = xwayland_->cardinals(xwayland_->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (!active || active->empty() || active->front() == None) return;
  if (!catchUp_->wait(kTimeoutSeconds)) loop_.pause(kUnansweredSeconds);
}

}  // namespace waylanddesktop
