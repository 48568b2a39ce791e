#pragma once
// The hiragana readings of the words of a Japanese text.

#include <string>
#include <string_view>
#include <vector>

namespace core::JapaneseReadings {

// One entry per word that has a reading, in text order. Never fails.
std::vector<std::string> readings(std::string_view utf8);

}  // namespace core::JapaneseReadings
