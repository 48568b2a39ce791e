#include <gtest/gtest.h>

#include "base/text/Text.h"

namespace base {
namespace {

using namespace std::string_view_literals;

TEST(Utf8Conversion, WellFormedTextRoundTrips) {
  struct Case {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
  };
  const std::vector<Case> cases = {
      {"empty", "", u""},
      {"ascii", "Hello", u"Hello"},
      {"embedded NUL", "a\0b"sv, u"a\0b"sv},
      {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
      {"three bytes", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
      {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"byte order mark is kept", "\xEF\xBB\xBFx", u"\uFEFFx"},
      {"noncharacters are well-formed", "\xEF\xBF\xBF\xEF\xB7\x90", u"\uFFFF\uFDD0"},
      {"replacement character itself", "\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(toUtf8(c.utf16), c.utf8);
  }
}

// ICU replaces each maximal subpart of an ill-formed sequence with one U+FFFD:
// a truncated but so far valid sequence is one subpart; a byte that cannot
// begin or continue a sequence at that point (C0, C1, F5 to FF, a stray
// continuation byte, the second byte of an overlong or surrogate form) is a
// subpart on its own, so each of its followers is replaced too.
TEST(Utf8Conversion, IllFormedInputBecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* name;
    std::string_view utf8;
    std::u16string_view expected;
  };
  const std::vector<Case> cases = {
      {"truncated two-byte sequence at the end", "ab\xC3", u"ab\uFFFD"},
      {"truncated three-byte sequence", "\xE2\x82" "A", u"\uFFFDA"},
      {"truncated four-byte sequence", "\xF0\x9F\x98" "A", u"\uFFFDA"},
      {"truncated sequence before a new lead", "\xE2\xE2\x82\xAC", u"\uFFFD\u20AC"},
      {"overlong two-byte slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte slash", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte slash", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"high surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate pair encoded", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"beyond the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"stray continuation byte", "a\x80" "b", u"a\uFFFDb"},
      {"stray continuation bytes", "\x80\xBF", u"\uFFFD\uFFFD"},
      {"bytes that never occur", "\xFE\xFF", u"\uFFFD\uFFFD"},
      {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fromUtf8(c.utf8), c.expected);
  }
}

TEST(Utf8Conversion, LoneSurrogatesBecomeReplacements) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string_view expected;
  };
  const std::vector<Case> cases = {
      {"high surrogate between letters", {u'a', char16_t(0xD800), u'b'}, "a\xEF\xBF\xBD" "b"},
      {"high surrogate at the end", {u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
      {"low surrogate alone", {char16_t(0xDC00)}, "\xEF\xBF\xBD"},
      {"pair in the wrong order", {char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"high surrogate before a pair", {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toUtf8(c.utf16), c.expected);
  }
}

}  // namespace
}  // namespace base
