/*
 * Turns UTF-16 text into X keysyms, joining surrogate pairs first so that each character yields
 * one keysym.
 */
#include "platform/linux/keyboard/TextKeysyms.h"

#include <X11/keysym.h>

namespace linuxdesktop {

namespace {

constexpr bool isLead(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

KeySym keysymFor(char32_t character) {
  if (character == U'\n') return XK_Return;
  if (character == U'\t') return XK_Tab;
  if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF)) return character;
  return 0x01000000 + static_cast<KeySym>(character);
}

}  // namespace

std::vector<KeySym> keysymsForText(std::u16string_view text) {
  std::vector<KeySym> keysyms;
  keysyms.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (isLead(text[i]) && i + 1 < text.size() && isTrail(text[i + 1])) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, hence the keysym
      // 0x0101F600. The second unit is then skipped, or it would be taken for an unpaired one.
      character = 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
      ++i;
    } else if (isLead(text[i]) || isTrail(text[i])) {
      character = 0xFFFD;
    }
    keysyms.push_back(keysymFor(character));
  }
  return keysyms;
}

}  // namespace linuxdesktop
