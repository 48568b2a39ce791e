// One "readings" of the longest line the protocol takes: the process gives
// the memory it needed back (MeCab alone keeps a lattice of some 170 MB for
// such a text), and the next call is as fast as ever, its dictionary and
// transforms still loaded.

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ProcessStatus.h"
#include "support/Subprocess.h"

namespace {

using Json = nlohmann::json;
using testsupport::Subprocess;

constexpr std::size_t lineLimit = 650000;
constexpr long keptKilobytes = 32 * 1024;

std::string readingsLine(const std::string& id, const std::string& text) {
  return Json{{"id", id}, {"method", "readings"}, {"text", text}}.dump();
}

TEST(ReadingsMemory, TheLongestReadingsGivesItsMemoryBack) {
  const std::string sentence = "午後は図書館へ行き、日本の古い町並みについての本を三冊借りました。";
  const std::size_t room = lineLimit - readingsLine("long", "").size();
  std::string text;
  while (text.size() + sentence.size() <= room) text += sentence;
  ASSERT_EQ(readingsLine("long", text).size(), lineLimit - room + text.size());

  Subprocess process({VELIMAR_NATIVE_PATH}, {"VELIMAR_DESKTOP=sim"});
  process.writeLine(readingsLine("first", "今日は良い天気です"));
  const auto first = process.readLine();
  ASSERT_TRUE(first);
  process.writeLine(readingsLine("sentence", sentence));
  const auto once = process.readLine();
  ASSERT_TRUE(once);
  const long loaded = testsupport::statusKilobytes(process.pid(), "RssAnon");

  process.writeLine(readingsLine("long", text));
  const auto reply = process.readLine(std::chrono::seconds(30));
  ASSERT_TRUE(reply);
  const Json readings = Json::parse(*reply)["result"]["readings"];
  EXPECT_EQ(readings.size(), Json::parse(*once)["result"]["readings"].size() * (text.size() / sentence.size()));
  // The reply is written before the memory goes back: a short command behind it waits for that.
  process.writeLine(readingsLine("second", "今日は良い天気です"));
  const auto second = process.readLine();
  ASSERT_TRUE(second);
  const long kept = testsupport::statusKilobytes(process.pid(), "RssAnon");
  EXPECT_LT(kept - loaded, keptKilobytes) << "anonymous memory: " << loaded << " kB loaded, " << kept
                                          << " kB after the long text";
  EXPECT_EQ(Json::parse(*second)["result"], Json::parse(*first)["result"]);
  process.closeInput();
  EXPECT_EQ(process.wait(), 0);
}

}  // namespace
