/*
 * Checks the evidence that an insertion took effect, by comparing the text a field should hold
 * with the text observed in it. Some proofs compare the texts as they are, others first drop
 * whitespace clusters, and canonically equivalent spellings may count as equal where the cases say
 * so. An absent observed value never proves anything in these cases. Ranges and carets count
 * UTF-16 units. The last tests combine value, place, window and caret into one verdict, starting
 * from a confirmed example that is then spoiled one condition at a time.
 */
#include "core/insertion/InsertionProof.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace core {

using base::Text;

namespace {

using base::Range;

// The range must lie wholly inside the original. Location 1 with length 1 in "abc" replaces "b"
// and gives "aXc"; location 3 is the end and still allows an append, while 4 is refused.
TEST(InsertionProofExpected, ReplacesTheRangeOrRefusesIt) {
  struct Case {
    Text original;
    // Signed, so that the rows can pass negative values, which must be refused rather than wrapped
    // to huge offsets.
    std::int64_t location, length;
    Text text;
    std::optional<Text> expected;  // absent: invalidRange
  };
  // The last row guards the bounds check against overflow: 1 + INT64_MAX does not fit in
  // std::int64_t, so the sum must not be formed before the comparison.
  const std::vector<Case> cases = {
      {u"abc", 3, 0, u"d", u"abcd"},
      {u"abc", 1, 1, u"X", u"aXc"},
      {u"abc", 0, 3, u"", u""},
      {u"", 0, 0, u"x", u"x"},
      {u"a😀b", 1, 2, u"c", u"acb"},  // a surrogate pair is two units
      {u"abc", 4, 0, u"d", std::nullopt},
      {u"abc", 2, 2, u"d", std::nullopt},
      {u"abc", -1, 0, u"d", std::nullopt},
      {u"abc", 0, -1, u"d", std::nullopt},
      {u"abc", 1, INT64_MAX, u"d", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << ", " << c.length);
    const auto result = InsertionProof::expected(c.original, c.location, c.length, c.text);
    if (c.expected) {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, *c.expected);
    } else {
      // The result must be known to have failed before error() is read.
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), InsertionProof::Failure::invalidRange);
    }
  }
}

TEST(InsertionProofCompact, DropsEveryKindOfWhitespace) {
  // The line holds ASCII blanks, the CR LF pair, no-break spaces, the line and paragraph
  // separators, the ideographic space and the next-line control. Only the ten letters may remain.
  EXPECT_EQ(InsertionProof::compact(u" a\tb\nc\r\nd\u00A0e\u2028f\u2029g\u3000h\u0085i\u202Fj "), u"abcdefghij");
  // A mark on a space belongs to the space's cluster and goes with it; a mark
  // on a letter stays.
  EXPECT_EQ(InsertionProof::compact(u"a \u0301b\u0301"), u"ab\u0301");
  // Zero-width characters are not whitespace.
  EXPECT_EQ(InsertionProof::compact(u"a\u200Bb\u200Dc"), u"a\u200Bb\u200Dc");
  // A prefixed space belongs to the cluster of the prepended sign before it.
  EXPECT_EQ(InsertionProof::compact(u"\u0600 1"), u"\u0600 1");
  EXPECT_EQ(InsertionProof::compact(u""), u"");
}

// Whitespace is ignored on both sides: "a b" is sought as "ab" in "xxabyy". A text of whitespace
// alone leaves nothing to look for and is refused, even if the field holds the same spaces. A
// match must also end at a whole character, so "cafe" is not found in "café", whichever way the
// accent is spelled in the text that does match.
TEST(InsertionProofContainsInserted, FindsTheTextWhitespaceIgnored) {
  struct Case {
    const char* name;
    Text text;
    std::optional<Text> observed;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"spacing differs", u"a b", u"xx ab yy", true},
      {"line breaks inside", u"hello world", u"say hello\nworld!", true},
      {"not there", u"a c", u"xx ab yy", false},
      {"only spaces", u"  ", u"  ", false},
      {"only whitespace in empty field", u" \n", u"", false},
      {"observed absent", u"ab", std::nullopt, false},
      {"decomposed in the field", u"caf\u00E9", u"le cafe\u0301 noir", true},
      {"precomposed in the field", u"cafe\u0301", u"le caf\u00E9 noir", true},
      {"letter without its mark", u"cafe", u"le caf\u00E9 noir", false},
      {"outside the BMP", u"😀 ok", u"x😀ok", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsertionProof::containsInserted(c.text, c.observed), c.expected);
  }
}

// Unlike the search above, two texts that both compact to nothing do match, so "  " equals "". An
// absent value still differs from an empty one and is refused.
TEST(InsertionProofMatchesIgnoringWhitespace, ComparesCompactedTexts) {
  EXPECT_TRUE(InsertionProof::matchesIgnoringWhitespace(u"Hello world", u"Hello\nworld"));
  EXPECT_TRUE(InsertionProof::matchesIgnoringWhitespace(u"  ", u""));
  EXPECT_TRUE(InsertionProof::matchesIgnoringWhitespace(u"caf\u00E9 ok", u"cafe\u0301ok"));
  EXPECT_FALSE(InsertionProof::matchesIgnoringWhitespace(u"Hello world", u"Hello worlds"));
  EXPECT_FALSE(InsertionProof::matchesIgnoringWhitespace(u"", std::nullopt));
}

// Finding the text is not enough: taking out one occurrence must leave the original. In "yxx"
// either "x" can go, but "yx" remains and not "xy", so the answer is false.
TEST(InsertionProofInsertedSomewhere, FindsTheOccurrenceWhoseRemovalGivesTheOriginal) {
  struct Case {
    const char* name;
    Text original, text;
    std::optional<Text> observed;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"inside", u"hello world", u" big", u"hello big world", true},
      {"first of several", u"aa", u"a", u"aaa", true},
      {"at the start", u"ab", u"b", u"bab", true},
      {"no occurrence restores", u"xy", u"x", u"yxx", false},
      {"length off by one", u"hello world", u" big", u"hello big world!", false},
      {"text not there", u"hello", u"!", u"hello?", false},
      {"empty text", u"abc", u"", u"abc", false},
      {"observed absent", u"abc", u"d", std::nullopt, false},
      {"whitespace counts", u"Hello", u"world", u"Hello\nworld", false},
      {"empty original", u"", u"hi", u"hi", true},
      {"pair split by removal", u"\xD83D\xDE00", u"\xDE00\xD83D", u"\xD83D\xDE00\xD83D\xDE00", true},
      // What remains is compared under canonical equivalence.
      {"composition moved", u"\u00E9e\u0301", u"x", u"e\u0301x\u00E9", true},
      {"marks reordered", u"a\u0301\u0316", u"x", u"xa\u0316\u0301", true},
      {"jamo composed", u"\uAC00\u1100\u1161", u"x", u"x\u1100\u1161\uAC00", true},
      // Marks outside the BMP whose pairs share the high half, then the low half.
      {"marks reordered, same high half", u"a\U0001D165\U0001D16D", u"x", u"a\U0001D16D\U0001D165x", true},
      {"marks reordered, same low half", u"a\U00011133\U0001E133", u"x", u"xa\U0001E133\U00011133", true},
      // The removal joins the halves of a compatibility ideograph around it.
      {"pair joined after the first difference", u"\u4E3D\U0002F800", u"x", u"\xD87Ex\xDC00\u4E3D", true},
      {"pair joined before the last difference", u"\U0002F800\u4E3D", u"x", u"\u4E3D\xD87Ex\xDC00", true},
      {"only the search is literal", u"x", u"a\u0301\u0316", u"xa\u0316\u0301", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsertionProof::insertedSomewhere(c.original, c.text, c.observed), c.expected);
  }
}

// Whitespace is dropped from all three texts before the removal is tried: "a b", " c" and "ac\tb"
// become "ab", "c" and "acb", and taking out "c" restores "ab". The first line is false for
// insertedSomewhere, where the line break counts. Three spaces compact to an empty text, which
// proves nothing.
TEST(InsertionProofInsertedSomewhereIgnoringWhitespace, ComparesCompactedTexts) {
  EXPECT_TRUE(InsertionProof::insertedSomewhereIgnoringWhitespace(u"Hello", u"world", u"Hello\nworld"));
  EXPECT_TRUE(InsertionProof::insertedSomewhereIgnoringWhitespace(u"a b", u" c", u"ac\tb"));
  EXPECT_FALSE(InsertionProof::insertedSomewhereIgnoringWhitespace(u"Hello", u"world", u"Hello\nwordl"));
  EXPECT_FALSE(InsertionProof::insertedSomewhereIgnoringWhitespace(u"Hello", u"   ", u"Hello   "));
  EXPECT_FALSE(InsertionProof::insertedSomewhereIgnoringWhitespace(u"Hello", u"world", std::nullopt));
}

// The location is brought into 0 to within, and the length is then cut to what is left after it.
// With 4 units, location 1 and length 9 give {1, 3}, and location 7 gives an empty range at 4. A
// negative length becomes 0.
TEST(InsertionProofClampedSelection, KeepsTheRangeInsideTheText) {
  struct Case {
    std::int64_t location, length, within;
    Range expected;
  };
  const std::vector<Case> cases = {
      {-3, 10, 4, {0, 4}}, {7, 2, 4, {4, 0}}, {2, -1, 4, {2, 0}}, {1, 2, 4, {1, 2}},
      {1, 9, 4, {1, 3}},   {0, 0, 0, {0, 0}}, {4, 1, 4, {4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << ", " << c.length << " within " << c.within);
    EXPECT_EQ(InsertionProof::clampedSelection(c.location, c.length, c.within), c.expected);
  }
}

// The confirmed baseline. The caret at 13 is the end of "Dear team, hi", which has 13 units, so it
// stands right after the inserted text.
InsertionProof::Replacement confirmed() {
  const InsertionDestination place{.pid = 42, .role = u"AXTextArea", .identifier = {}, .frame = base::Rect{{10, 20}, {300, 40}}};
  return {
      .expected = u"Dear team, hi",
      .observed = u"Dear team, hi",
      .before = place,
      .after = place,
      .sameWindow = true,
      .expectedCaret = 13,
      .selection = Range{13, 0},
  };
}

TEST(InsertionProofConfirmsReplacement, NeedsValueSamePlaceAndCaret) {
  EXPECT_TRUE(InsertionProof::confirmsReplacement(confirmed()));

  auto equivalent = confirmed();
  // The expected text has 14 units and the observed one 13, yet they are canonically equivalent,
  // so the value check passes. The caret stays at 13, the end of the observed spelling.
  equivalent.expected = u"Dear te\u0301am, hi";
  equivalent.observed = u"Dear t\u00E9am, hi";
  EXPECT_TRUE(InsertionProof::confirmsReplacement(equivalent));

  auto grown = confirmed();
  // A field may grow downwards as text is added, here from 40 to 70.
  // InsertionGuard::acceptsReplacedTarget refuses the same growth, as nothing has been inserted at
  // that point.
  grown.after.frame->size.height += 30;  // the top edge stayed
  EXPECT_TRUE(InsertionProof::confirmsReplacement(grown));
}

TEST(InsertionProofConfirmsReplacement, EachConditionRefusesOnItsOwn) {
  using Change = std::function<void(InsertionProof::Replacement&)>;
  // Each change leaves the other conditions met. The selection {13, 1}, for instance, keeps the
  // right location so that only its length can refuse, and {12, 0} is a caret that is one unit
  // short.
  const std::vector<std::pair<const char*, Change>> cases = {
      {"observed absent", [](auto& r) { r.observed.reset(); }},
      {"observed differs", [](auto& r) { r.observed = u"Dear team, h"; }},
      {"another window", [](auto& r) { r.sameWindow = false; }},
      {"moved", [](auto& r) { r.after.frame->origin.y += 2; }},
      {"selection absent", [](auto& r) { r.selection.reset(); }},
      {"selection not a caret", [](auto& r) { r.selection = Range{13, 1}; }},
      {"caret elsewhere", [](auto& r) { r.selection = Range{12, 0}; }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // The changes edit their argument in place, so every case needs its own copy of the baseline.
    auto replacement = confirmed();
    change(replacement);
    EXPECT_FALSE(InsertionProof::confirmsReplacement(replacement));
  }
}

}  // namespace
}  // namespace core
