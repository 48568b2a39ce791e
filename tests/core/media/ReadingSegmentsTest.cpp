/*
 * Checks where text is cut before it goes to MeCab: a run of one grouped character class is cut
 * after each runBound characters, and other text stays in one piece. Joined again, the pieces must
 * give the input back.
 */
#include "core/media/ReadingSegments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

std::string repeated(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

TEST(ReadingSegments, CutsOnlyLongRunsOfAGroupedClass) {
  constexpr std::size_t bound = ReadingSegments::runBound;
  // The bound counts characters but the sizes are bytes: ア takes three, so bound + 1 of them give
  // 3 * bound and 3. In the last row the count starts at the first "a", and the あ before it stay
  // in the same piece.
  const struct {
    std::string text;
    std::vector<std::size_t> pieceBytes;
  } cases[] = {
      {"", {}},
      {"今日は良い天気です。", {30}},
      {repeated("a", bound), {bound}},
      {repeated("a", bound + 1), {bound, 1}},
      {repeated("a", 2 * bound + 2), {bound, bound, 2}},
      {repeated("ア", bound + 1), {3 * bound, 3}},
      {repeated("ｱ", bound + 1), {3 * bound, 3}},
      {repeated("一", bound + 1), {3 * bound, 3}},
      {repeated("😀", bound + 1), {4 * bound, 4}},
      {repeated("\xff", bound + 1), {bound, 1}},  // bytes that are not UTF-8
      // Classes MeCab does not group, however long the run.
      {repeated("あ", 5 * bound), {15 * bound}},
      {repeated("漢", 5 * bound), {15 * bound}},
      {repeated(" ", 5 * bound), {5 * bound}},
      // Another class, or a space, ends a run.
      {repeated("a", bound - 1) + "ア" + repeated("a", bound - 1), {2 * bound + 1}},
      {repeated("ab ", 5 * bound), {15 * bound}},
      {repeated("あ", bound) + repeated("a", bound + 1), {3 * bound + bound, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> sizes;
    std::string joined;
    for (std::string_view piece : ReadingSegments::split(c.text)) {
      sizes.push_back(piece.size());
      joined += piece;
    }
    EXPECT_EQ(sizes, c.pieceBytes) << c.text.substr(0, 12);
    EXPECT_EQ(joined, c.text) << "the pieces are the whole text, in order";
  }
}

}  // namespace
}  // namespace core
