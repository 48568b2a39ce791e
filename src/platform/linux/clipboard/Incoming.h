#pragma once
// The answer to one conversion, arriving on its requestor window: the reply
// property at once, or (INCR) in chunks that we take one after the other by
// deleting the property, until an empty chunk ends it.

#include <X11/Xlib.h>

#include <optional>

#include "platform/linux/clipboard/Property.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

class Incoming {
 public:
  Incoming(X11Connection& x11, ::Window window, Atom target, Atom property);

  // True when the event was for this transfer.
  bool handle(const XEvent& event);
  bool finished() const { return state_ == State::done || state_ == State::failed; }
  // The data once done; absent on refusal or failure.
  std::optional<PropertyValue> take();

 private:
  enum class State { waiting, chunks, done, failed };
  void onReply(const XSelectionEvent& reply);
  void onChunk();

  X11Connection& x11_;
  ::Window window_;
  Atom target_;
  Atom property_;
  Atom incr_;
  State state_ = State::waiting;
  PropertyValue value_;
};

}  // namespace linuxdesktop::clipboard
