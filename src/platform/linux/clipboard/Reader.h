#pragma once
// Reading a selection from its owner, synchronously and within bounds. Each
// conversion gets a requestor window of its own, so that a late answer to an
// abandoned conversion cannot be taken for the answer to the next one.

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/clipboard/Incoming.h"
#include "platform/linux/clipboard/Property.h"
#include "platform/linux/clipboard/Wait.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

class SelectionReader {
 public:
  SelectionReader(X11Connection& x11, EventWait& wait);

  // Asks the owner of selection for target; absent on refusal, error or
  // timeout. A parameter is put on the requestor window first (the targets
  // of SAVE_TARGETS, for instance).
  std::optional<PropertyValue> convert(Atom selection, Atom target, Patience patience,
                                       const std::optional<PropertyValue>& parameter = std::nullopt);
  // The owner's TARGETS by name, in its order.
  std::optional<std::vector<std::string>> targets(Atom selection, Patience patience);

  // True when the event was for the conversion in progress.
  bool handle(const XEvent& event);

 private:
  X11Connection& x11_;
  EventWait& wait_;
  Atom property_;
  std::unique_ptr<Incoming> active_;
};

}  // namespace linuxdesktop::clipboard
