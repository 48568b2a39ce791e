/*
 * Sets up the hidden window, its XFixes notices and the routing of X events for the clipboard.
 * Events arrive through the connection's handler: an ownership notice raises the change count,
 * anything else is offered to the owner and then the reader. Whatever is recognised is reported to
 * the shared wait. Code that needs a current count calls catchUp first.
 */
#include "platform/linux/clipboard/ClipboardClient.h"

#include <X11/extensions/Xfixes.h>

#include "platform/linux/clipboard/HiddenWindow.h"

namespace linuxdesktop::clipboard {

std::shared_ptr<ClipboardClient> ClipboardClient::open(X11Connection& x11, GlibMainLoop& loop) {
  int eventBase = 0, errorBase = 0, major = 1, minor = 0;
  if (!x11.alive() || !XFixesQueryExtension(x11.display(), &eventBase, &errorBase) ||
      !XFixesQueryVersion(x11.display(), &major, &minor)) {
    return nullptr;
  }
  auto client = std::make_shared<ClipboardClient>(x11, loop, eventBase);
  // The connection keeps its handlers for good: ours goes quiet with the client.
  x11.addHandler([weak = std::weak_ptr(client)](XEvent& event) {
    if (auto alive = weak.lock()) alive->handle(event);
  });
  return client;
}

// Members initialise in declaration order: window_ and wait_ must stay declared before owner_ and
// reader_, which are built from them.
ClipboardClient::ClipboardClient(X11Connection& x11, GlibMainLoop& loop, int fixesEventBase)
    : x11_(x11),
      loop_(loop),
      fixesEventBase_(fixesEventBase),
      window_(createHiddenWindow(x11)),
      clipboard_(x11.atom("CLIPBOARD")),
      wait_(x11, loop),
      owner_(x11, loop, wait_, window_),
      reader_(x11, wait_) {
  // Three ways to lose an owner are watched: a new owner is set, its window is destroyed, or its
  // client disconnects.
  XFixesSelectSelectionInput(x11.display(), window_, clipboard_,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XSync(x11.display(), False);
}

// Destroying the window gives up the selection.
ClipboardClient::~ClipboardClient() {
  if (!x11_.alive()) return;
  XDestroyWindow(x11_.display(), window_);
  XFlush(x11_.display());
}

void ClipboardClient::catchUp() {
  if (!x11_.alive()) return;
  // The round trip brings all that the server sent before its reply into Xlib's queue; dispatching
  // then runs the handlers on it.
  XSync(x11_.display(), False);
  x11_.dispatchPending();
}

void ClipboardClient::handle(XEvent& event) {
  if (event.type == fixesEventBase_ + XFixesSelectionNotify) {
    const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    if (notice.window != window_ || notice.selection != clipboard_) return;
    // Our own claims are counted too, since the server reports them like any other.
    ++changeCount_;
    wait_.noteActivity();
    return;
  }
  if (owner_.handle(event) || reader_.handle(event)) wait_.noteActivity();
}

}  // namespace linuxdesktop::clipboard
