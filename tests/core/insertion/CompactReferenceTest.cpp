// compact walks most text without the break iterator; these cases compare it
// with the plain definition: every cluster the iterator finds, kept unless
// its first scalar has White_Space.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "base/text/Text.h"
#include "core/insertion/InsertionProof.h"
#include "core/insertion/References.h"

namespace core {

using base::Text;

namespace {

// Pieces from every cluster-break class, whitespace of every kind, lone
// surrogates and plain words.
const std::vector<Text> pieces = {
    u"hello", u"a", u"x", u" ", u"\t", u"\n", u"\r", u"\r\n", u"\u00A0", u"\u3000", u"\u2028", u"\u0085", u"\u1680",
    u"\u2009", u"\u0301", u"\u0316", u"\u200D", u"\uFE0F", u"\u200B", u"😀", u"\u2764", u"👍", u"\U0001F3FB",
    u"\U0001F1EB", u"\U0001F1F7", u"\u1100", u"\u1161", u"\u11A8", u"\uAC00", u"\u0600", u"\u0903", u"\u0915",
    u"\u094D", u"\xD83D", u"\xDE00", u"\u00E9", u"\u0E33", u"\u0E01", u"\u000B", u"\u001F", u"\u007F", u".",
};

// Up to sixteen pieces are joined at random, so clusters also form across the borders of pieces:
// "\r" drawn just before "\n" makes one cluster, and a mark drawn after a space joins the space. A
// count of 0 tests the empty text.
TEST(InsertionProofCompact, MatchesTheClusterDefinitionOnGeneratedTexts) {
  // The fixed seed makes a failing text come up again on the next run with the same standard
  // library.
  std::mt19937 random(20240611);
  // Both bounds of the distribution are inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(0, 16);
  for (int round = 0; round < 100000; ++round) {
    Text text;
    for (int i = count(random); i > 0; --i) text += pieces[piece(random)];
    ASSERT_EQ(InsertionProof::compact(text), reference::compact(text)) << base::toUtf8(text);
  }
}

TEST(InsertionProofCompact, MatchesTheClusterDefinitionForEveryBmpUnitInContext) {
  // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would never end.
  for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
    const auto u = static_cast<char16_t>(c);
    // The rows put the unit alone, doubled, beside spaces, letters and line breaks, after a
    // prepended sign, and before or after marks and a joiner, because its neighbours decide
    // whether it starts a cluster or extends one. Surrogate values stay unpaired in all of them.
    const std::vector<Text> contexts = {
        {u},
        {u' ', u, u' '},
        {u'a', u, u'b'},
        {u, u},
        {u'\n', u, u'\r'},
        {u, u' ', u},
        {u'\u0600', u, u'a'},
        {u'a', u, u'\u0301', u' '},
        {u'\u2764', u'\u200D', u, u' '},
        {u, u'\u0301', u'a'},
        {u' ', u, u'\u0301', u'\u0308', u'a'},
        {u'a', u'\u0301', u, u' '},
        {u'\n', u'\u0301', u, u'\u0301'},
    };
    for (const Text& text : contexts) ASSERT_EQ(InsertionProof::compact(text), reference::compact(text)) << std::hex << c;
  }
}

TEST(InsertionProofCompact, MatchesTheClusterDefinitionOutsideTheBmpInContext) {
  const auto check = [](char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) {
      // A scalar above 0xFFFF takes two units, for example U+1F600 becomes 0xD83D, 0xDE00.
      const Text u = {static_cast<char16_t>(U16_LEAD(c)), static_cast<char16_t>(U16_TRAIL(c))};
      const std::vector<Text> contexts = {
          u' ' + u + u' ',
          u"a" + u + u + u"\u0301b",
          u"\U0001F600" + u + u"\u200D\U0001F600",
      };
      for (const Text& text : contexts)
        ASSERT_EQ(InsertionProof::compact(text), reference::compact(text)) << std::hex << static_cast<std::uint32_t>(c);
    }
  };
  // The first range is the whole of plane 1; the second is the start of plane 14, which holds the
  // tag characters and further variation selectors.
  check(0x10000, 0x1FFFF);
  check(0xE0000, 0xE0FFF);
}

TEST(InsertionProofCompact, MatchesTheClusterDefinitionOnLongProse) {
  Text text;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  for (int i = 0; i < 2000; ++i) {
    // The sentence has 21 units, so the text grows past 42000. The piece added on every seventh
    // round lands right after a space, where a mark changes what happens to that space.
    text += u"The quick brown fox, ";
    if (i % 7 == 0) text += pieces[piece(random)];
  }
  EXPECT_EQ(InsertionProof::compact(text), reference::compact(text));
}

}  // namespace
}  // namespace core
