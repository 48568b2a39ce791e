#include "core/media/JapaneseReadings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace core::JapaneseReadings {
namespace {

using List = std::vector<std::string>;

TEST(JapaneseReadings, ReadsEachWordInTextOrder) {
  const struct {
    const char* text;
    List readings;
  } cases[] = {
      {"今日は良い天気です", {"きょう", "は", "よい", "てんき", "です"}},
      {"天気は今日", {"てんき", "は", "きょう"}},
      {"猫と猫", {"ねこ", "と", "ねこ"}},
      // A long-vowel mark becomes the vowel it lengthens.
      {"タワー", {"たわあ"}},
      {"行った", {"いっ", "た"}},
  };
  for (const auto& [text, readings] : cases) EXPECT_EQ(JapaneseReadings::readings(text), readings) << text;
}

TEST(JapaneseReadings, SkipsWhatIsNotAJapaneseWord) {
  const struct {
    const char* text;
    List readings;
  } cases[] = {
      {"", {}},
      {"。、！？「」・", {}},
      {"Hello, world 2024!", {}},
      {"＋ｘ", {}},  // symbols, even though the dictionary reads them タス and エックス
      {"今日は、Hello！　天気です。", {"きょう", "は", "てんき", "です"}},
      {"今日 は\t天気\n", {"きょう", "は", "てんき"}},
      {"𠮷は", {"は"}},  // a character the dictionary does not know
  };
  for (const auto& [text, readings] : cases) EXPECT_EQ(JapaneseReadings::readings(text), readings) << text;
}

TEST(JapaneseReadings, UnknownKatakanaWordIsItsOwnReading) {
  EXPECT_EQ(JapaneseReadings::readings("ガルボンテの会議"), (List{"がるぼんて", "の", "かいぎ"}));
  EXPECT_EQ(JapaneseReadings::readings("ｶﾞﾙﾎﾞﾝﾃ"), List{"がるぼんて"});
  // Through Latin letters (bonnnga); straight from kana to kana it would be ぼんっんが.
  EXPECT_EQ(JapaneseReadings::readings("ボンッンガ"), List{"ぼっっんが"});
}

TEST(JapaneseReadings, IllFormedTextStillReadsItsWords) {
  EXPECT_EQ(JapaneseReadings::readings(std::string_view("今日\xff\xfeは\0天気\xe3\x81", 20)),
            (List{"きょう", "は", "てんき"}));
}

TEST(JapaneseReadings, CallersOnManyThreadsTakeTurns) {
  const List expected = {"きょう", "は", "よい", "てんき", "です"};
  std::vector<List> results(8);
  {
    std::vector<std::jthread> threads;
    for (List& result : results) {
      threads.emplace_back([&result] {
        for (int call = 0; call < 20; ++call) result = JapaneseReadings::readings("今日は良い天気です").value();
      });
    }
  }
  for (const List& result : results) EXPECT_EQ(result, expected);
}

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  while (text.size() + unit.size() <= bytes) text += unit;
  return text;
}

// The longest line of the protocol is read window by window, and word for
// word as its paragraphs are read one at a time.
TEST(JapaneseReadings, ReadsTheLongestLineAsItsParagraphs) {
  const std::string paragraph = "今日は朝から良い天気で、空には雲ひとつありませんでした。私は駅前のカフェでコーヒーを飲みました。\n\n";
  const List once = JapaneseReadings::readings(paragraph).value();
  ASSERT_FALSE(once.empty());
  const std::string text = repeated(paragraph, 650000);
  const List all = JapaneseReadings::readings(text).value();
  ASSERT_EQ(all.size(), once.size() * (text.size() / paragraph.size()));
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], once[i % once.size()]) << i;
}

// A run of one class of characters as long as a line can be is read in
// pieces (whole, its time would grow with its square): every letter of a
// katakana run is still read, in order.
TEST(JapaneseReadings, ReadsTheLongestRunOfKatakanaThrough) {
  const std::string run = repeated("ガルボンテ", 650000);
  const List readings = JapaneseReadings::readings(run).value();
  std::string read;
  for (const std::string& reading : readings) read += reading;
  EXPECT_EQ(read, repeated("がるぼんて", run.size()));
}

TEST(JapaneseReadingsReader, MissingDictionaryGivesNoReadings) {
  Reader reader("/nonexistent/mecab/dic");
  EXPECT_EQ(reader.readings("今日は良い天気です"), List{});
}

}  // namespace
}  // namespace core::JapaneseReadings
