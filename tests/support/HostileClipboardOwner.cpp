/*
 * Runs an X client in a forked child that claims CLIPBOARD, reports ready and then answers
 * selection requests in one loop. The list of targets goes out at once, while offered data waits
 * for the set delay and is sent whole or in increments. Requests are handled one after another, so
 * a slow answer also holds up those queued behind it.
 */
#include "support/HostileClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

using Behaviour = HostileClipboardOwner::Behaviour;

void sleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Atom atom(Display* x, const char* name) { return XInternAtom(x, name, False); }

// Waits until the requestor deleted the property: it wants the next increment.
bool awaitDeletion(Display* x, ::Window requestor, Atom property) {
  for (;;) {
    // XPending also flushes our output and looks at events Xlib has already read, which a poll on
    // the socket alone would miss. The five seconds start again after each event that arrives.
    if (XPending(x) == 0) {
      pollfd readable{ConnectionNumber(x), POLLIN, 0};
      if (poll(&readable, 1, 5000) <= 0) return false;
    }
    XEvent event;
    XNextEvent(x, &event);
    if (event.type == PropertyNotify && event.xproperty.window == requestor && event.xproperty.atom == property &&
        event.xproperty.state == PropertyDelete) {
      return true;
    }
  }
}

void sendIncrements(Display* x, const XSelectionRequestEvent& request, const Behaviour& behaviour, Atom type) {
  // Selected before the requestor hears of the transfer, since its first deletion may follow at
  // once and would otherwise go unreported.
  XSelectInput(x, request.requestor, PropertyChangeMask);
  // Xlib takes 32-bit property items as an array of long, even where long has 64 bits.
  long size = static_cast<long>(behaviour.bytes);
  XChangeProperty(x, request.requestor, request.property, atom(x, "INCR"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  notifyRequestor(x, request, true);
  std::vector<unsigned char> chunk(behaviour.chunkBytes, 'x');
  for (std::size_t sent = 0;;) {
    if (!awaitDeletion(x, request.requestor, request.property)) return;
    sleepFor(behaviour.chunkDelay);
    // With bytes = 16 and chunkBytes = 10 the writes are 10, 6 and 0 bytes long. The empty one
    // tells the requestor that the transfer is over, so it must be written before returning.
    std::size_t n = std::min(behaviour.chunkBytes, behaviour.bytes - sent);
    XChangeProperty(x, request.requestor, request.property, type, 8, PropModeReplace, chunk.data(),
                    static_cast<int>(n));
    XFlush(x);
    if (n == 0) return;
    sent += n;
  }
}

[[noreturn]] void serve(int ready, const Behaviour& behaviour) {
  // Requestors that vanish are none of its business.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) _exit(1);
  ::Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = atom(x, "CLIPBOARD"), targetsAtom = atom(x, "TARGETS");
  std::vector<Atom> offered;
  for (int i = 0; i < behaviour.targets; ++i) offered.push_back(atom(x, ("data-" + std::to_string(i)).c_str()));
  XSetSelectionOwner(x, clipboard, window, CurrentTime);
  // Asking for the owner makes a round trip to the server, so the claim has taken effect before
  // the test sees the byte.
  if (XGetSelectionOwner(x, clipboard) != window || write(ready, "r", 1) != 1) _exit(1);
  std::vector<unsigned char> data(behaviour.bytes, 'x');
  for (;;) {
    XEvent event;
    XNextEvent(x, &event);
    // Another client has taken the clipboard, which ends this one's work.
    if (event.type == SelectionClear) _exit(0);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    if (request.target == targetsAtom) {
      std::vector<Atom> listed{targetsAtom};
      listed.insert(listed.end(), offered.begin(), offered.end());
      XChangeProperty(x, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(listed.data()), static_cast<int>(listed.size()));
      notifyRequestor(x, request, true);
      continue;
    }
    // Only the listed atoms are served; a request for text such as UTF8_STRING is refused without
    // delay.
    if (std::ranges::find(offered, request.target) == offered.end()) {
      notifyRequestor(x, request, false);
      continue;
    }
    sleepFor(behaviour.answerDelay);
    if (behaviour.chunkBytes > 0) {
      sendIncrements(x, request, behaviour, request.target);
      continue;
    }
    XChangeProperty(x, request.requestor, request.property, request.target, 8, PropModeReplace, data.data(),
                    static_cast<int>(data.size()));
    notifyRequestor(x, request, true);
  }
}

}  // namespace

// Capturing by reference is enough, as the child runs serve on its own copy of memory inside the
// ForkedClient constructor.
HostileClipboardOwner::HostileClipboardOwner(const Behaviour& behaviour)
    : child_([&behaviour](int ready) { serve(ready, behaviour); }) {}

}  // namespace testsupport
