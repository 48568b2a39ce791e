/*
 * Walks UTF-8 text once and returns views that break up long runs of characters of one class.
 * classOf() sorts each character; split() counts how many of a class stand in a row and cuts when
 * another would exceed runBound. The pieces own nothing, so the caller's text must outlive them.
 */
#include "core/media/ReadingSegments.h"

#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <limits>

namespace core::ReadingSegments {

namespace {

// The classes MeCab's IPA dictionary groups, merged where that is harmless:
// a cut only ever falls inside a long run of one of them.
enum class RunClass { ungrouped, katakana, kanjiNumeral, other };

constexpr std::array<char32_t, 16> kanjiNumerals = {U'〇', U'一', U'二', U'三', U'四', U'五', U'六', U'七',
                                                    U'八', U'九', U'十', U'百', U'千', U'万', U'億', U'兆'};

bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool isKanji(char32_t c) {
  return within(c, 0x2E80, 0x2EF3) || within(c, 0x2F00, 0x2FD5) || c == 0x3005 || within(c, 0x3400, 0x4DB5) ||
         within(c, 0x4E00, 0x9FA5) || within(c, 0xF900, 0xFA2D) || within(c, 0xFA30, 0xFA6A);
}

RunClass classOf(UChar32 c) {
  if (c < 0) return RunClass::other;  // not UTF-8
  const auto character = static_cast<char32_t>(c);
  if (character == U' ' || within(character, 0x09, 0x0D)) return RunClass::ungrouped;
  if (within(character, 0x3041, 0x309F)) return RunClass::ungrouped;  // hiragana
  // Tested before isKanji(), whose ranges also hold these numerals: 一 is U+4E00 and would
  // otherwise come out as ungrouped, leaving its runs uncut.
  for (char32_t numeral : kanjiNumerals) {
    if (character == numeral) return RunClass::kanjiNumeral;
  }
  if (isKanji(character)) return RunClass::ungrouped;
  if (within(character, 0x30A1, 0x30FF) || within(character, 0x31F0, 0x31FF) || within(character, 0xFF66, 0xFF9F))
    return RunClass::katakana;
  return RunClass::other;
}

}  // namespace

std::vector<std::string_view> split(std::string_view utf8) {
  std::vector<std::string_view> pieces;
  // ICU counts in 32 bits; the protocol's lines are far shorter.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return {utf8};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::size_t pieceStart = 0;
  RunClass run = RunClass::ungrouped;
  std::size_t runLength = 0;
  for (std::int32_t at = 0; at < length;) {
    const auto characterStart = static_cast<std::size_t>(at);
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    const RunClass current = classOf(c);
    if (current != run) {
      run = current;
      runLength = 0;
    }
    if (run == RunClass::ungrouped) continue;
    // Checked before the character is counted, so a run of exactly 64 stays whole and the 65th
    // character opens a new piece: 130 Latin letters give 64, 64 and 2. The first piece also
    // carries whatever text came before the run.
    if (runLength == runBound) {
      pieces.push_back(utf8.substr(pieceStart, characterStart - pieceStart));
      pieceStart = characterStart;
      runLength = 0;
    }
    ++runLength;
  }
  if (pieceStart < utf8.size()) pieces.push_back(utf8.substr(pieceStart));
  return pieces;
}

}  // namespace core::ReadingSegments
