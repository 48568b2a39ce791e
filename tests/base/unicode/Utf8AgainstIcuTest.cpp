// base's UTF-8 conversions, which the desktop module uses without ICU, give
// what ICU's give, ill-formed input and lone surrogates included: random
// sequences of the bytes and code units where the rules have their edges.

#include <gtest/gtest.h>

#include <unicode/ustring.h>

#include <random>
#include <string>

#include "base/text/Text.h"

namespace {

std::u16string icuFromUtf8(const std::string& utf8) {
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::string icuToUtf8(const std::u16string& text) {
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

TEST(Utf8AgainstIcu, RandomBytesAndCodeUnitsConvertAsIcuConvertsThem) {
  // Each range's ends and a point inside: ASCII, continuation bytes, the
  // leads of every length and their special second-byte ranges, bytes that
  // never occur.
  const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFF};
  const char16_t units[] = {0x0041, 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF, 0xD800, 0xDBFF,
                            0xDC00, 0xDFFF, 0xE000, 0xFEFF, 0xFFFD, 0xFFFF};
  std::mt19937 random(20261221);
  for (int round = 0; round < 20000; ++round) {
    std::string utf8;
    std::u16string utf16;
    int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      utf8.push_back(static_cast<char>(bytes[random() % std::size(bytes)]));
      utf16.push_back(units[random() % std::size(units)]);
    }
    ASSERT_EQ(base::fromUtf8(utf8), icuFromUtf8(utf8)) << ::testing::PrintToString(utf8);
    ASSERT_EQ(base::toUtf8(utf16), icuToUtf8(utf16)) << ::testing::PrintToString(utf16);
  }
}

}  // namespace
