#pragma once
// Serving data larger than one request can carry (INCR): we put the INCR
// marker on the requestor's property, and every time the requestor deletes
// the property we put the next chunk there, ending with an empty one. A
// requestor that stops taking chunks, or whose window goes, is dropped.

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

class IncrSender {
 public:
  IncrSender(X11Connection& x11, GlibMainLoop& loop);
  ~IncrSender();
  IncrSender(const IncrSender&) = delete;
  IncrSender& operator=(const IncrSender&) = delete;

  // The most we put in one property: the basic maximum request size, so
  // that no requester needs BIG-REQUESTS to be served.
  std::size_t chunkBytes() const { return chunkBytes_; }
  // Puts the INCR marker on the property; false when the window is gone.
  bool start(::Window requestor, Atom property, Atom type, int format, std::shared_ptr<const platform::Bytes> data);
  // True when the event was for a transfer.
  bool handle(const XEvent& event);

 private:
  struct Transfer {
    ::Window requestor;
    Atom property;
    Atom type;
    int format;
    std::shared_ptr<const platform::Bytes> data;
    std::size_t sent = 0;
    bool ended = false;  // the empty chunk is out
    double lastProgress;
  };
  // Puts the next chunk out; false when the transfer is over.
  bool sendNext(Transfer& transfer);
  void drop(std::size_t index);
  void watch(::Window requestor, long mask);
  void unwatchIfIdle(::Window requestor);
  void sweep();

  X11Connection& x11_;
  GlibMainLoop& loop_;
  std::size_t chunkBytes_;
  std::vector<Transfer> transfers_;
  std::shared_ptr<platform::Cancellable> sweeper_;
};

}  // namespace linuxdesktop::clipboard
