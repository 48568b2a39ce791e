/*
 * Finds out whether the focused application has worked through its events by sending it a ping and
 * waiting for the echo on the root window. wait picks the window with pingable, and ping sends the
 * message and reads the connection until the echo or the deadline. Two values last between calls:
 * silent_ spares a second wait on a window that failed, and stamp_ tells one ping from another.
 */
#include "platform/shared/keyboard/CatchUp.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace linuxdesktop {

namespace {

struct Ping {
  ::Window root;
  Atom protocols, ping;
  long stamp;
  ::Window window;
};

// Xlib runs this on queued events while it searches, so it must not call Xlib itself. Events it
// rejects stay queued. The stamp must match: a late answer to ping 4 does not pass for ping 5.
Bool isAnswer(Display*, XEvent* event, XPointer data) {
  const auto& ping = *reinterpret_cast<const Ping*>(data);
  const XClientMessageEvent& message = event->xclient;
  return event->type == ClientMessage && message.window == ping.root && message.message_type == ping.protocols &&
         message.format == 32 && static_cast<Atom>(message.data.l[0]) == ping.ping && message.data.l[1] == ping.stamp &&
         static_cast<::Window>(message.data.l[2]) == ping.window;
}

}  // namespace

bool CatchUp::wait(double timeoutSeconds) {
  if (!x11_.alive()) return false;
  ::Window window = pingable();
  if (window != None && window != silent_ && ping(window, timeoutSeconds)) return true;
  // When no window takes pings this stores None, which forgets the earlier silent window, so that
  // one may be asked again.
  silent_ = window;
  return false;
}

// The focus window, or the first of its ancestors, that takes pings.
::Window CatchUp::pingable() {
  Display* display = x11_.display();
  ::Window found = None;
  x11_.trapReplyErrors([&] {
    ::Window window = None;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    // None and PointerRoot are special focus values, not windows to query. The climb is needed
    // because the focus is often on a child window, while the protocols are set on the top-level
    // one.
    while (found == None && window != None && window != PointerRoot && window != x11_.root()) {
      Atom* protocols = nullptr;
      int protocolCount = 0;
      if (XGetWMProtocols(display, window, &protocols, &protocolCount)) {
        Atom* end = protocols + protocolCount;
        if (std::find(protocols, end, x11_.atom("_NET_WM_PING")) != end) found = window;
        XFree(protocols);
      }
      ::Window root = None, parent = None, *children = nullptr;
      unsigned childCount = 0;
      if (!XQueryTree(display, window, &root, &parent, &children, &childCount)) break;
      if (children != nullptr) XFree(children);
      window = parent;
    }
  });
  return found;
}

bool CatchUp::ping(::Window window, double timeoutSeconds) {
  Display* display = x11_.display();
  // The answer goes to the root window, for the window manager: listen there too.
  XWindowAttributes root{};
  // XSelectInput replaces this client's whole mask for the window, so the events already selected
  // are kept by adding to them.
  if (XGetWindowAttributes(display, x11_.root(), &root) && !(root.your_event_mask & SubstructureNotifyMask))
    XSelectInput(display, x11_.root(), root.your_event_mask | SubstructureNotifyMask);

  Ping expected{x11_.root(), x11_.atom("WM_PROTOCOLS"), x11_.atom("_NET_WM_PING"), ++stamp_, window};
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = expected.protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(expected.ping);
  event.xclient.data.l[1] = expected.stamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  if (x11_.trapErrors([&] { XSendEvent(display, window, False, NoEventMask, &event); }) != 0) return false;

  double deadline = loop_.now() + timeoutSeconds;
  while (x11_.alive()) {
    XEvent answer;
    // Look in the queue before sleeping: an answer that Xlib has already read no longer makes the
    // socket readable, and poll would miss it.
    if (XCheckIfEvent(display, &answer, &isAnswer, reinterpret_cast<XPointer>(&expected))) return true;
    double left = deadline - loop_.now();
    if (left <= 0) return false;
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    // At least 1 ms, since 0.0004 s left would become 0 and make the loop spin. Other traffic can
    // wake poll early; the remaining time is then worked out afresh.
    poll(&readable, 1, std::max(1, static_cast<int>(left * 1000)));
  }
  return false;
}

}  // namespace linuxdesktop
