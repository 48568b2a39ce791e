#pragma once
// Where a text is cut before MeCab reads it. MeCab takes a run of characters
// of one class as one unknown word from each of its positions, so its time
// grows with the square of the run's length (60000 Latin letters take
// seconds). A run longer than runBound characters is cut after every
// runBound of them: no word is that long. Runs MeCab does not group
// (hiragana, the kanji that are not numerals, spaces) are never cut, and
// nothing else is: the rest of the text is read whole.

#include <cstddef>
#include <string_view>
#include <vector>

namespace core::ReadingSegments {

inline constexpr std::size_t runBound = 64;

// The text's pieces, in order and together the whole of it.
std::vector<std::string_view> split(std::string_view utf8);

}  // namespace core::ReadingSegments
