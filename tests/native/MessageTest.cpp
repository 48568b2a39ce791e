// Writing messages: compact, keys sorted at every level, nothing for a
// message without a JSON form.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "native/protocol/Message.h"
#include "native/protocol/Output.h"

namespace {

using native::Message;
using native::serialise;

// Compares whole serialised strings, so key order, spacing and number format all count. The last
// test also emits through CapturedOutput, to show that a message which cannot be serialised leaves
// no output at all.
TEST(Message, IsCompactWithSortedKeysAtEveryLevel) {
  Message message{{"ok", true}, {"id", "7"}, {"result", {{"b", 1}, {"a", {{"z", false}, {"y", nullptr}}}}}};
  EXPECT_EQ(serialise(message), R"({"id":"7","ok":true,"result":{"a":{"y":null,"z":false},"b":1}})");
  EXPECT_EQ(serialise(native::failureReply("x", "invalidCommand")), R"({"error":"invalidCommand","id":"x","ok":false})");
  EXPECT_EQ(serialise(native::successReply("")), R"({"id":"","ok":true,"result":{}})");
}

TEST(Message, EscapesStringsAndKeepsUnicode) {
  Message message{{"t", "a\"b\\c\nd\te\x01 \xc3\xa9 \xf0\x9f\x98\x80"}};
  EXPECT_EQ(serialise(message), "{\"t\":\"a\\\"b\\\\c\\nd\\te\\u0001 \xc3\xa9 \xf0\x9f\x98\x80\"}");
}

TEST(Message, RepairsInvalidUtf8) {
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  Message message{{"t", std::string("a\xff" "b")}};
  EXPECT_EQ(serialise(message), "{\"t\":\"a\xef\xbf\xbd" "b\"}");
}

TEST(Message, NumbersAsJsonWritesThem) {
  // The unsigned value is the largest that fits 32 bits and would turn negative as a signed one;
  // 10.0 loses its fraction and is written as 10.
  Message message{{"i", -25202}, {"u", 4294967295u}, {"d", 12.5}, {"w", 10.0}, {"l", {1, 2.25}}};
  EXPECT_EQ(serialise(message), R"({"d":12.5,"i":-25202,"l":[1,2.25],"u":4294967295,"w":10})");
}

TEST(Message, WithoutAJsonFormIsNotWritten) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    // The bad number sits two objects below the result, so one nested value is enough to withhold
    // the whole message.
    Message message{{"ok", true}, {"result", {{"x", {{"deep", bad}}}}}};
    EXPECT_FALSE(serialise(message).has_value());
    native::CapturedOutput output;
    output.emit(message);
    EXPECT_TRUE(output.take().empty());
  }
}

}  // namespace
