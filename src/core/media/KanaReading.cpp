#include "core/media/KanaReading.h"

namespace core::KanaReading {

namespace {

constexpr char32_t firstLetter = U'ァ';
constexpr char32_t lastLetter = U'ヶ';
constexpr char32_t prolongedSoundMark = U'ー';
constexpr char32_t syllabicN = U'ン';
constexpr char32_t smallTsu = U'ッ';

// The vowel of each letter from ァ to ヶ, in code point order; ン has none.
constexpr std::u32string_view vowels =
    U"aaiiuueeooaaiiuueeooaaiiuueeooaaiiuuueeooaiueoaaaiiiuuueeeoooaiueoaauuooaiueoaaieo-uae";
static_assert(vowels.size() == lastLetter - firstLetter + 1);

char32_t hiraganaVowel(char32_t vowel) {
  switch (vowel) {
    case U'a': return U'あ';
    case U'i': return U'い';
    case U'u': return U'う';
    case U'e': return U'え';
    case U'o': return U'お';
    default: return 0;
  }
}

char32_t hiraganaOf(char32_t letter) {
  if (letter == U'ヵ') return U'か';
  if (letter == U'ヶ') return U'け';
  return letter - (U'ア' - U'あ');
}

// Every character here is three bytes long in UTF-8.
std::optional<char32_t> threeByteCharacter(std::string_view text, std::size_t at) {
  if (at + 3 > text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return std::nullopt;
  return static_cast<char32_t>((lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F));
}

void appendUtf8(std::string& out, char32_t character) {
  out.push_back(static_cast<char>(0xE0 | character >> 12));
  out.push_back(static_cast<char>(0x80 | (character >> 6 & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
}

}  // namespace

std::optional<std::string> directHiragana(std::string_view katakana) {
  if (katakana.empty()) return std::nullopt;
  std::string out;
  out.reserve(katakana.size());
  char32_t previous = 0;
  for (std::size_t at = 0; at < katakana.size(); at += 3) {
    const std::optional<char32_t> character = threeByteCharacter(katakana, at);
    if (!character) return std::nullopt;
    if (*character >= firstLetter && *character <= lastLetter) {
      if (*character == smallTsu && previous == syllabicN) return std::nullopt;
      appendUtf8(out, hiraganaOf(*character));
    } else if (*character == prolongedSoundMark && previous >= firstLetter && previous <= lastLetter) {
      const char32_t vowel = hiraganaVowel(vowels[previous - firstLetter]);
      if (vowel == 0) return std::nullopt;
      appendUtf8(out, vowel);
    } else {
      return std::nullopt;
    }
    previous = *character;
  }
  return out;
}

}  // namespace core::KanaReading
