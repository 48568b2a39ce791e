#include "core/media/JapaneseReadings.h"

#include <gtest/gtest.h>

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

TEST(JapaneseReadingsReader, MissingDictionaryGivesNoReadings) {
  Reader reader("/nonexistent/mecab/dic");
  EXPECT_EQ(reader.readings("今日は良い天気です"), List{});
}

}  // namespace
}  // namespace core::JapaneseReadings
