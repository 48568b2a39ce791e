#pragma once
// A window property as XGetWindowProperty hands it over. Whoever set it
// chose its type, format and length; ours are only the rules for reading it.

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <vector>

namespace linuxdesktop {

struct WindowProperty {
  Atom type = None;
  int format = 0;     // 8, 16 or 32
  std::string bytes;  // as Xlib keeps them: 16-bit items as shorts, 32-bit items as longs
};

// The property that Xlib returned as count items of format at data.
WindowProperty windowProperty(Atom type, int format, const unsigned char* data, unsigned long count);

// The 32-bit items (cardinals, windows, atoms) of a property: none unless
// its format is 32, whatever its bytes.
std::vector<unsigned long> longsOf(const WindowProperty& property);

}  // namespace linuxdesktop
