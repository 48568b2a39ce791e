#include "platform/linux/keyboard/GrabWindows.h"

#include <X11/Xatom.h>

namespace linuxdesktop {

namespace {

constexpr const char* kClientList = "_NET_CLIENT_LIST";

}  // namespace

void GrabWindows::watch() {
  Display* display = x11_.display();
  // Other services of the connection select their own events on the root window too: add ours to theirs.
  x11_.trapErrors([&] {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, x11_.root(), &attributes) != 0 &&
        (attributes.your_event_mask & PropertyChangeMask) == 0)
      XSelectInput(display, x11_.root(), attributes.your_event_mask | PropertyChangeMask);
  });
}

std::set<::Window> GrabWindows::current() {
  std::optional<std::vector<unsigned long>> clients = x11_.cardinals(x11_.root(), kClientList, XA_WINDOW);
  if (!clients) return {x11_.root()};
  return {clients->begin(), clients->end()};
}

bool GrabWindows::changedBy(const XEvent& event) {
  return event.type == PropertyNotify && event.xproperty.window == x11_.root() &&
         event.xproperty.atom == x11_.atom(kClientList);
}

}  // namespace linuxdesktop
