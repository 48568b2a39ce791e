#pragma once
// The hiragana of a reading written in katakana, as the round trip through
// Latin gives it: katakana to Latin, lowercased, Latin to hiragana. Building
// the katakana-to-Latin transform takes ICU tens of milliseconds, so the
// letters whose round trip is known are converted directly: each letter to
// its hiragana (ヵ and ヶ to か and け), and the prolonged sound mark to the
// vowel of the letter before it (ラーメン is らあめん).

#include <optional>
#include <string>
#include <string_view>

namespace core::KanaReading {

// Absent unless the UTF-8 reading is made only of the letters ァ to ヶ and
// prolonged sound marks that follow a letter with a vowel, without ン before
// ッ (the round trip drops that ン before a consonant of the n row); the
// round trip itself decides those.
std::optional<std::string> directHiragana(std::string_view katakana);

}  // namespace core::KanaReading
