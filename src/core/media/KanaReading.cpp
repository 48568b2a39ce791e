#include "core/media/KanaReading.h"

#include "base/text/Text.h"

namespace core::KanaReading {

using base::Text;

namespace {

constexpr char16_t firstLetter = u'ァ';
constexpr char16_t lastLetter = u'ヶ';
constexpr char16_t prolongedSoundMark = u'ー';
constexpr char16_t syllabicN = u'ン';
constexpr char16_t smallTsu = u'ッ';

// The vowel a prolonged sound mark repeats after each letter from ァ to ヶ,
// in code point order; ン has none, and stands for itself.
constexpr std::u16string_view vowels =
    u"ああいいううええおおああいいううええおおああいいううええおおああいいうううええおおあいうえおあああいいいうううえええおおおあいうえおああううおおあいうえおああいえおンうあえ";
static_assert(vowels.size() == lastLetter - firstLetter + 1);

bool isLetter(char16_t character) { return character >= firstLetter && character <= lastLetter; }

char16_t hiraganaOf(char16_t letter) {
  if (letter == u'ヵ') return u'か';
  if (letter == u'ヶ') return u'け';
  return static_cast<char16_t>(letter - (u'ア' - u'あ'));
}

}  // namespace

std::optional<std::string> directHiragana(std::string_view katakana) {
  // Text that is not UTF-8 reads with U+FFFD, which is no letter.
  const Text letters = base::fromUtf8(katakana);
  if (letters.empty()) return std::nullopt;
  Text out;
  out.reserve(letters.size());
  char16_t previous = 0;
  for (char16_t character : letters) {
    if (isLetter(character)) {
      if (character == smallTsu && previous == syllabicN) return std::nullopt;
      out.push_back(hiraganaOf(character));
    } else if (character == prolongedSoundMark && isLetter(previous) &&
               vowels[previous - firstLetter] != syllabicN) {
      out.push_back(vowels[previous - firstLetter]);
    } else {
      return std::nullopt;
    }
    previous = character;
  }
  return base::toUtf8(out);
}

}  // namespace core::KanaReading
