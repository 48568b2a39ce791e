/*
 * Holds the direct katakana to hiragana conversion to the result of ICU's round trip through Latin
 * letters. Wherever the direct way answers, both must give the same string; where it does not, it
 * must return nullopt, never a partial conversion. RoundTrip is the reference, fed with single
 * letters, pairs and longer random strings, while two tables pin chosen answers and refusals.
 */
#include "core/media/KanaReading.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

// The round trip itself, as the readings take it when no direct answer is given.
class RoundTrip {
 public:
  // A transliterator that cannot be created leaves its pointer null, so ready() must be checked
  // before the first call.
  RoundTrip() {
    UErrorCode status = U_ZERO_ERROR;
    katakanaLatin_.reset(icu::Transliterator::createInstance("Katakana-Latin", UTRANS_FORWARD, status));
    latinHiragana_.reset(icu::Transliterator::createInstance("Latin-Hiragana", UTRANS_FORWARD, status));
  }
  bool ready() const { return katakanaLatin_ && latinHiragana_; }
  std::string operator()(const std::string& katakana) const {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(katakana);
    katakanaLatin_->transliterate(text);
    text.toLower(icu::Locale::getRoot());
    latinHiragana_->transliterate(text);
    std::string out;
    return text.toUTF8String(out);
  }

 private:
  std::unique_ptr<icu::Transliterator> katakanaLatin_, latinHiragana_;
};

std::string utf8(char32_t character) {
  std::string out;
  icu::UnicodeString(static_cast<UChar32>(character)).toUTF8String(out);
  return out;
}

// The letters and the prolonged sound mark: every string of them either has
// a direct answer or none.
std::vector<std::string> alphabet() {
  std::vector<std::string> letters;
  // U+30A1 to U+30F6 are 86 letters, 87 with the mark added below.
  for (char32_t letter = U'ァ'; letter <= U'ヶ'; ++letter) letters.push_back(utf8(letter));
  letters.push_back("ー");
  return letters;
}

TEST(KanaReading, AgreesWithTheRoundTripThroughLatinWhereverItAnswers) {
  const RoundTrip roundTrip;
  ASSERT_TRUE(roundTrip.ready());
  const std::vector<std::string> letters = alphabet();
  std::vector<std::string> samples = letters;
  for (const std::string& first : letters)
    for (const std::string& second : letters) samples.push_back(first + second);
  // The fixed seed, and the remainder in place of a library distribution, give the same strings on
  // each run. Lengths run from 3 to 8.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (std::size_t length = 3 + random() % 6; length > 0; --length) text += letters[random() % letters.size()];
    samples.push_back(text);
  }
  std::size_t answered = 0;
  for (const std::string& text : samples) {
    const std::optional<std::string> direct = KanaReading::directHiragana(text);
    if (!direct) continue;
    ++answered;
    ASSERT_EQ(*direct, roundTrip(text)) << text;
  }
  // There are 87 + 87 * 87 + 20000 = 27656 samples, so more than 24890 need a direct answer.
  // Without this bound, a conversion that always returned nullopt would pass.
  EXPECT_GT(answered, samples.size() * 9 / 10) << "most strings of letters have a direct answer";
}

TEST(KanaReading, ConvertsCommonReadingsDirectly) {
  const struct {
    const char* katakana;
    const char* hiragana;
  } cases[] = {
      {"ガッコウ", "がっこう"},
      {"ラーメン", "らあめん"},
      {"コンピューター", "こんぴゅうたあ"},
      {"ヴァイオリン", "ゔぁいおりん"},
      {"ヶ", "け"},
      {"ヵゲツ", "かげつ"},
      {"ッー", "っう"},
      {"ンナ", "んな"},
  };
  // The mark turns into the vowel of the letter before it (ラー to らあ, ピュー to ぴゅう) and into う after
  // ッ; small ヵ and ヶ come out full size.
  for (const auto& c : cases) EXPECT_EQ(KanaReading::directHiragana(c.katakana), c.hiragana) << c.katakana;
}

TEST(KanaReading, LeavesTheRestToTheRoundTrip) {
  const char* const cases[] = {
      "",
      "ンッナ",        // the round trip gives っっな
      "ンー",          // ン has no vowel to prolong
      "ーア",
      "アーー",
      "ア・イ",
      "ヽ",
      "ヷ",
      "\uFF71",        // halfwidth ア
      "あ",
      "a",
      "\xE3\x82",      // a letter cut short
      "\xF0\x9F\x98\x80",
  };
  for (const char* text : cases) EXPECT_EQ(KanaReading::directHiragana(text), std::nullopt) << text;
}

}  // namespace
}  // namespace core
