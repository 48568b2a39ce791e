#pragma once
// AT-SPI counts text in Unicode characters, the seam in UTF-16 code units.
// These convert offsets within a text (or a prefix of it) between the two.

#include <cstdint>
#include <string_view>

#include "platform/Accessibility.h"

namespace linuxdesktop {

// Character offsets [start, end).
struct CharacterSpan {
  std::int64_t start = 0, end = 0;
  friend bool operator==(const CharacterSpan&, const CharacterSpan&) = default;
};

// The code units of the characters [start, end) of text.
platform::Range unitsOf(std::u16string_view text, CharacterSpan characters);

// The characters that the code units of range touch: a range edge inside a
// surrogate pair takes in that pair's whole character.
CharacterSpan charactersOf(std::u16string_view text, platform::Range units);

}  // namespace linuxdesktop
