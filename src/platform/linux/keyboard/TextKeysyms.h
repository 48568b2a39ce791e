#pragma once
// The keysyms that type a text, one per character.

#include <X11/X.h>

#include <string_view>
#include <vector>

namespace linuxdesktop {

// Latin-1 characters have their own keysyms; every other character has the
// Unicode keysym 0x01000000 + its code point, non-BMP ones included. A line
// feed is Return and a tab is Tab; an unpaired surrogate types U+FFFD.
std::vector<KeySym> keysymsForText(std::u16string_view text);

}  // namespace linuxdesktop
