/*
 * Checks canonicallyEqual() and nfc() on pairs of spellings and on single texts. Canonical
 * equivalence covers composed and reordered marks, Hangul jamo and singletons, but not
 * compatibility forms such as ligatures or full-width letters.
 */
#include <gtest/gtest.h>

#include "base/unicode/Normalization.h"

namespace base {
namespace {

TEST(CanonicalEquivalence, EquivalentSpellingsAreEqual) {
  struct Case {
    const char* name;
    std::u16string_view a, b;
  };
  const std::vector<Case> cases = {
      {"identical", u"plain", u"plain"},
      {"precomposed and decomposed e acute", u"caf\u00E9", u"cafe\u0301"},
      {"combining marks in either order", u"a\u0323\u0301", u"a\u0301\u0323"},
      {"Hangul syllable and its jamo", u"\uAC00", u"\u1100\u1161"},
      {"angstrom sign is a singleton", u"\u212B", u"\u00C5"},
      {"both empty", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(canonicallyEqual(c.a, c.b));
    // Asked both ways round, since the answer must not depend on the order of the arguments.
    EXPECT_TRUE(canonicallyEqual(c.b, c.a));
  }
}

TEST(CanonicalEquivalence, DifferentTextsDiffer) {
  struct Case {
    const char* name;
    std::u16string_view a, b;
  };
  const std::vector<Case> cases = {
      {"accent dropped", u"caf\u00E9", u"cafe"},
      {"different accent", u"e\u0301", u"e\u0300"},
      {"same marks on different letters", u"a\u0301", u"e\u0301"},
      {"compatibility ligature is not canonical", u"\uFB01", u"fi"},
      {"full width is not canonical", u"\uFF21", u"A"},
      {"case differs", u"Caf\u00E9", u"caf\u00E9"},
      {"one empty", u"", u"\u0301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(canonicallyEqual(c.a, c.b));
    EXPECT_FALSE(canonicallyEqual(c.b, c.a));
  }
}

TEST(CanonicalEquivalence, NfcComposes) {
  EXPECT_EQ(nfc(u"cafe\u0301"), u"caf\u00E9");
  // The dot below has a lower combining class than the acute, so it sorts first and composes with
  // the a; no single character holds all three, so the acute stays separate.
  EXPECT_EQ(nfc(u"a\u0301\u0323"), u"\u1EA1\u0301");
  EXPECT_EQ(nfc(u"\u212B"), u"\u00C5");
  // The ligature has only a compatibility decomposition, which NFC does not apply.
  EXPECT_EQ(nfc(u"\uFB01"), u"\uFB01");
}

TEST(CanonicalEquivalence, LoneSurrogatesAreKept) {
  // The unpaired surrogate stands between the e and the acute, so the two must not compose across
  // it.
  const std::u16string lone = {u'e', char16_t(0xD800), char16_t(0x0301)};
  EXPECT_EQ(nfc(lone), lone);
  EXPECT_TRUE(canonicallyEqual(lone, lone));
  // Would be equal if the surrogate were dropped in comparing.
  EXPECT_FALSE(canonicallyEqual(lone, u"e\u0301"));
}

}  // namespace
}  // namespace base
