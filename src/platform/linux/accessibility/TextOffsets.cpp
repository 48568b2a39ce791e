#include "platform/linux/accessibility/TextOffsets.h"

#include <vector>

namespace linuxdesktop {

namespace {

bool pairStartsAt(std::u16string_view text, std::size_t unit) {
  return unit + 1 < text.size() && text[unit] >= 0xD800 && text[unit] <= 0xDBFF && text[unit + 1] >= 0xDC00 &&
         text[unit + 1] <= 0xDFFF;
}

// The code unit where the character at offset characters begins (the text's end when past it).
std::int64_t unitOfCharacter(std::u16string_view text, std::int64_t characters) {
  std::size_t unit = 0;
  for (std::int64_t seen = 0; seen < characters && unit < text.size(); ++seen) unit += pairStartsAt(text, unit) ? 2 : 1;
  return static_cast<std::int64_t>(unit);
}

// The characters that begin before code unit `units`.
std::int64_t charactersBefore(std::u16string_view text, std::int64_t units) {
  std::int64_t characters = 0;
  for (std::size_t unit = 0; static_cast<std::int64_t>(unit) < units && unit < text.size(); ++characters) {
    unit += pairStartsAt(text, unit) ? 2 : 1;
  }
  return characters;
}

}  // namespace

base::Range unitsOf(std::u16string_view text, CharacterSpan characters) {
  std::int64_t start = unitOfCharacter(text, characters.start);
  return {start, unitOfCharacter(text, characters.end) - start};
}

CharacterSpan charactersOf(std::u16string_view text, base::Range units) {
  std::int64_t end = charactersBefore(text, units.location + units.length);
  std::int64_t start = charactersBefore(text, units.location);
  // A location inside a pair lands after the pair's character: step back onto it.
  if (unitOfCharacter(text, start) > units.location) --start;
  return {start, end};
}

std::optional<CharacterSpan> selectionReportedShort(std::u16string_view text, std::int64_t caret,
                                                    CharacterSpan reported) {
  // short[t]: what a report says for the true offset t.
  std::vector<std::int64_t> shortOf{0};
  for (std::size_t unit = 0; unit < text.size(); ++unit) {
    bool pair = pairStartsAt(text, unit);
    shortOf.push_back(shortOf.back() + (pair ? 0 : 1));
    if (pair) ++unit;
  }
  std::optional<CharacterSpan> explained;
  int explanations = 0;
  for (std::int64_t start = 0; start < static_cast<std::int64_t>(shortOf.size()); ++start) {
    if (shortOf[static_cast<std::size_t>(start)] != reported.start) continue;
    for (std::int64_t end = start; end < static_cast<std::int64_t>(shortOf.size()); ++end) {
      if (shortOf[static_cast<std::size_t>(end)] != reported.end || (caret != start && caret != end)) continue;
      explained = CharacterSpan{start, end};
      ++explanations;
    }
  }
  if (explanations != 1) return std::nullopt;
  return explained;
}

}  // namespace linuxdesktop
