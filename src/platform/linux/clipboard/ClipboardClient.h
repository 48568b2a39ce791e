#pragma once
// Our client of the CLIPBOARD selection: one hidden window that owns it,
// the change count kept from the server's notices of every ownership change,
// the owner and the reader, and the one handler that routes events to them.
// Items hold it weakly, so that an item outliving the pasteboard reads nothing.

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "platform/linux/clipboard/Owner.h"
#include "platform/linux/clipboard/Reader.h"
#include "platform/linux/clipboard/Wait.h"
#include "platform/shared/clipboard/Targets.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

class ClipboardClient {
 public:
  // Null without XFixes: without its notices there is no change count, and
  // borrowing the clipboard without one could lose the user's content.
  static std::shared_ptr<ClipboardClient> open(X11Connection& x11, GlibMainLoop& loop);
  ClipboardClient(X11Connection& x11, GlibMainLoop& loop, int fixesEventBase);
  ~ClipboardClient();
  ClipboardClient(const ClipboardClient&) = delete;
  ClipboardClient& operator=(const ClipboardClient&) = delete;

  bool alive() const { return x11_.alive(); }
  X11Connection& x11() { return x11_; }
  Atom clipboard() const { return clipboard_; }
  SelectionOwner& owner() { return owner_; }
  SelectionReader& reader() { return reader_; }
  EventWait& wait() { return wait_; }
  double now() { return loop_.now(); }

  // Calls that read a reply can bring events into Xlib's queue, where the
  // connection's watch on the socket does not see them: an operation hands
  // them on to the handlers when it ends.
  class Operation {
   public:
    explicit Operation(ClipboardClient& client) : x11_(client.x11_) {}
    ~Operation() { x11_.dispatchPending(); }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    X11Connection& x11_;
  };

  // The count as of the events handled so far.
  std::int64_t changeCount() const { return changeCount_; }
  // Handles everything the server has sent up to now, ownership news included.
  void catchUp();

  // How the owner last listed answered each target: a snapshot written back
  // answers in the same shape.
  Shapes& learnt() { return learnt_; }

 private:
  void handle(XEvent& event);

  X11Connection& x11_;
  GlibMainLoop& loop_;
  int fixesEventBase_;
  ::Window window_;
  Atom clipboard_;
  EventWait wait_;
  SelectionOwner owner_;
  SelectionReader reader_;
  std::int64_t changeCount_ = 0;
  Shapes learnt_;
};

}  // namespace linuxdesktop::clipboard
