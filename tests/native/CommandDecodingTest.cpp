// Strict decoding of command lines.

#include <gtest/gtest.h>

#include "native/protocol/Command.h"

namespace {

using native::Command;
using native::CommandDecoder;

TEST(CommandDecoding, RejectsLinesThatAreNotCommands) {
  const char* invalid[] = {
      "",
      "   ",
      "not json",
      "[]",
      "\"text\"",
      "42",
      "null",
      R"({"method":"cancel"})",                     // no id
      R"({"id":"1"})",                              // no method
      R"({"id":null,"method":"cancel"})",           // null required key
      R"({"id":"1","method":null})",
      R"({"id":7,"method":"cancel"})",              // id of the wrong type
      R"({"id":"1","method":true})",
      R"({"id":"1","method":"insert","text":5})",   // optional key of the wrong type
      R"({"id":"1","method":"configure","selectToEdit":"yes"})",
      R"({"id":"1","method":"configure","escapeCancels":1})",
      R"({"id":"1","method":"status","checkAccessibility":[]})",
      R"({"id":"1","method":"cancel"} trailing)",
      R"({"id":"1","method":"cancel",})",
      R"({"id":"1","method":"insert","text":"\ud800"})",  // an escaped lone surrogate is not text
      // Malformed numbers stay malformed, also where another number is out of range.
      R"({"id":"1","method":"cancel","n":01})",
      R"({"id":"1","method":"cancel","n":1.})",
      R"({"id":"1","method":"cancel","n":-})",
      R"({"id":"1","method":"cancel","n":1e400,"m":.5})",
      R"({"id":"1","method":"cancel","n":123456789012345678901234567890,"m":+1})",
      R"({"id":"1","method":"insert","text":123456789012345678901234567890})",  // a number where text belongs
  };
  CommandDecoder decoder;
  for (const char* line : invalid) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(decoder.decode(line).has_value());
  }
}

TEST(CommandDecoding, ReadsKnownKeysAndIgnoresTheRest) {
  CommandDecoder decoder;
  auto command = decoder.decode(
      R"({"id":"","method":"insert","text":"h\u00e9llo\n","target":"T","submit":true,"extra":{"a":[1,2]},)"
      R"("holdShortcut":"Fn","selectToEdit":false})");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->id, "");
  EXPECT_EQ(command->method, "insert");
  EXPECT_EQ(command->text, "h\xc3\xa9llo\n");
  EXPECT_EQ(command->target, "T");
  EXPECT_EQ(command->submit, true);
  EXPECT_EQ(command->holdShortcut, "Fn");
  EXPECT_EQ(command->selectToEdit, false);
  EXPECT_FALSE(command->checkAccessibility.has_value());
}

// Numbers beyond what 64 bits or a double hold are still JSON: in a key the
// command does not read they change nothing, and strings that look like
// numbers are left as they are.
TEST(CommandDecoding, NumbersOutOfRangeInUnreadKeysAreValid) {
  CommandDecoder decoder;
  const char* lines[] = {
      R"({"id":"1","method":"insert","n":123456789012345678901234567890,"text":"12345678901234567890123"})",
      R"({"id":"1","method":"insert","n":-98765432109876543210987,"text":"12345678901234567890123"})",
      R"({"id":"1","method":"insert","n":[1e400,-1E+999,0.5e-99999],"text":"12345678901234567890123"})",
      R"({"id":"1","method":"insert","n":{"k\"":1e400},"text":"12345678901234567890123"})",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    auto command = decoder.decode(line);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->id, "1");
    EXPECT_EQ(command->method, "insert");
    EXPECT_EQ(command->text, "12345678901234567890123");
  }
}

TEST(CommandDecoding, NullOptionalKeysCountAsAbsent) {
  CommandDecoder decoder;
  auto command = decoder.decode(R"({"id":"1","method":"status","checkAccessibility":null,"text":null})");
  ASSERT_TRUE(command);
  EXPECT_FALSE(command->checkAccessibility.has_value());
  EXPECT_FALSE(command->text.has_value());
}

TEST(CommandDecoding, EachLineStandsAlone) {
  CommandDecoder decoder;
  ASSERT_TRUE(decoder.decode(R"({"id":"1","method":"insert","text":"first"})"));
  auto second = decoder.decode(R"({"id":"2","method":"cancel"})");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->text.has_value());
}

}  // namespace
