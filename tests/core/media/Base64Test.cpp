/*
 * Checks the Base64 encoder on padded and unpadded input, on both ends of the alphabet, and on
 * input long enough to show any line breaks.
 */
#include "core/media/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

std::string encoded(const std::vector<std::uint8_t>& bytes) { return base64(bytes); }
std::string encoded(std::string_view text) { return encoded(std::vector<std::uint8_t>(text.begin(), text.end())); }

TEST(Base64, TestVectorsOfRfc4648) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [text, expected] : vectors) EXPECT_EQ(encoded(text), expected) << text;
}

TEST(Base64, UsesTheStandardAlphabetEnds) {
  // These 24 bits are 111110 four times over, index 62, which is '+'.
  EXPECT_EQ(encoded({0xFB, 0xEF, 0xBE}), "++++");
  EXPECT_EQ(encoded({0xFF, 0xFF, 0xFF}), "////");
  EXPECT_EQ(encoded({0x00, 0x00, 0x00}), "AAAA");
  EXPECT_EQ(encoded({0xFF}), "/w==");
  EXPECT_EQ(encoded({0xFF, 0xFE}), "//4=");
}

TEST(Base64, LongInputHasNoLineBreaks) {
  std::string expected;
  for (int group = 0; group < 333; ++group) expected += "paWl";
  // 1000 bytes make 333 groups of three and one byte over: 0xA5 splits into 101001 (p) and 01
  // padded to 010000 (Q).
  EXPECT_EQ(encoded(std::vector<std::uint8_t>(1000, 0xA5)), expected + "pQ==");
}

}  // namespace
}  // namespace core
