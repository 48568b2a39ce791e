#pragma once
// Window properties as the selection transfers carry them. Xlib hands 32-bit
// items around as longs; here they are kept as the 4 bytes the wire carries,
// so that the bytes of a target are the same whatever the reader's word size.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

struct PropertyValue {
  Atom type = None;
  int format = 8;  // 8, 16 or 32 bits per item
  platform::Bytes bytes;
};

// The whole property, deleting it when remove is set; absent when the
// window or the property is missing, or when it is larger than we accept.
std::optional<PropertyValue> readProperty(X11Connection& x11, ::Window window, Atom property, bool remove);

// Replaces (or appends to) a property; false when the server refused, e.g.
// because the window is gone. bytes holds whole items of the format.
bool writeProperty(X11Connection& x11, ::Window window, Atom property, Atom type, int format,
                   std::span<const std::uint8_t> bytes, int mode = PropModeReplace);

// 32-bit items (atoms, timestamps) to and from their wire bytes.
platform::Bytes wordBytes(std::span<const unsigned long> words);
std::vector<unsigned long> wordsOf(std::span<const std::uint8_t> bytes);

}  // namespace linuxdesktop::clipboard
