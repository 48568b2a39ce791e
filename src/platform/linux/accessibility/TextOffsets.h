#pragma once
// AT-SPI counts text in Unicode characters, the seam in UTF-16 code units.
// These convert offsets within a text (or a prefix of it) between the two.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Accessibility.h"

namespace linuxdesktop {

// Character offsets [start, end).
struct CharacterSpan {
  std::int64_t start = 0, end = 0;
  friend bool operator==(const CharacterSpan&, const CharacterSpan&) = default;
};

// The code units of the characters [start, end) of text.
base::Range unitsOf(std::u16string_view text, CharacterSpan characters);

// The characters that the code units of range touch: a range edge inside a
// surrogate pair takes in that pair's whole character.
CharacterSpan charactersOf(std::u16string_view text, base::Range units);

// The selection that a report which ends short explains. Chromium (156)
// reports each end of a selection one character short for every character
// outside the Basic Multilingual Plane before it, while its caret is right;
// a selection always has one end at the caret. The true ends are those that
// map to the reported ones, with one of them at the caret; a correct report
// is the case without such characters. Absent when no selection, or more
// than one, explains the report: then it cannot be trusted.
std::optional<CharacterSpan> selectionReportedShort(std::u16string_view text, std::int64_t caret,
                                                    CharacterSpan reported);

}  // namespace linuxdesktop
