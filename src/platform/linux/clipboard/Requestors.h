#pragma once
// Which process asks us for the clipboard. A SelectionRequest names only the
// requestor's window, which any client may name; the X-Resource extension
// tells which client created that window and, from the server's own view of
// its connection, that client's process. Requestors that keep their windows
// to themselves, as every toolkit does, are told apart soundly.

#include <X11/Xlib.h>

#include <optional>

#include "base/Pid.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

class Requestors {
 public:
  explicit Requestors(X11Connection& x11);

  // False without X-Resource 1.2: then no requestor can be told apart.
  bool available() const { return available_; }
  // The process of the client that created window; absent when the server
  // does not know it (a remote client) or the window's client is gone.
  std::optional<base::Pid> processOf(::Window window);

 private:
  X11Connection& x11_;
  bool available_ = false;
};

}  // namespace linuxdesktop::clipboard
