// Offsets between AT-SPI's characters and the seam's UTF-16 code units.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/linux/accessibility/TextOffsets.h"

namespace base {
void PrintTo(const Range& range, std::ostream* out) { *out << "Range{" << range.location << ", " << range.length << "}"; }
}  // namespace base

namespace linuxdesktop {
void PrintTo(const CharacterSpan& span, std::ostream* out) {
  *out << "CharacterSpan{" << span.start << ", " << span.end << "}";
}
}  // namespace linuxdesktop

namespace {

using linuxdesktop::CharacterSpan;
using base::Range;

struct Case {
  const char16_t* text;
  CharacterSpan characters;
  Range units;
};

// "😀" and "𝄞" are two code units each; everything else one.
const Case kCases[] = {
    {u"hello", {1, 3}, {1, 2}},         // one unit per character
    {u"", {0, 0}, {0, 0}},              // no text
    {u"😀b", {0, 1}, {0, 2}},            // a pair
    {u"😀b", {1, 2}, {2, 1}},            // after a pair
    {u"a😀b😀c", {1, 4}, {1, 5}},         // across pairs
    {u"a😀b😀c", {5, 5}, {7, 0}},         // the caret at the end
    {u"Grüße 😀 日本", {6, 7}, {6, 2}},  // BMP letters are one unit
    {u"𝄞𝄞𝄞", {3, 3}, {6, 0}},           // only pairs
};

TEST(TextOffsets, CharactersBecomeCodeUnitsAndBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(linuxdesktop::unitsOf(c.text, c.characters), c.units);
    EXPECT_EQ(linuxdesktop::charactersOf(c.text, c.units), c.characters);
  }
}

TEST(TextOffsets, RangeEdgesInsideASurrogatePairTakeInItsCharacter) {
  // Unit 2 is the second half of the first "😀".
  EXPECT_EQ(linuxdesktop::charactersOf(u"a😀b", Range{2, 0}), (CharacterSpan{1, 2}));
  EXPECT_EQ(linuxdesktop::charactersOf(u"a😀b", Range{0, 2}), (CharacterSpan{0, 2}));
  EXPECT_EQ(linuxdesktop::charactersOf(u"a😀b", Range{2, 2}), (CharacterSpan{1, 3}));
}

TEST(TextOffsets, OffsetsPastTheTextStopAtItsEnd) {
  EXPECT_EQ(linuxdesktop::unitsOf(u"a😀", CharacterSpan{1, 9}), (Range{1, 2}));
  EXPECT_EQ(linuxdesktop::charactersOf(u"a😀", Range{1, 9}), (CharacterSpan{1, 2}));
}

}  // namespace

namespace {

struct ShortReport {
  const char16_t* text;
  std::int64_t caret;
  CharacterSpan reported;
  std::optional<CharacterSpan> selection;
};

// As Chromium reports selections after characters outside the BMP.
const ShortReport kShortReports[] = {
    {u"abcdef", 4, {2, 4}, CharacterSpan{2, 4}},    // nothing to correct
    {u"\U0001F600abcd", 4, {1, 3}, CharacterSpan{2, 4}},
    {u"\U0001F600abcd", 2, {1, 3}, CharacterSpan{2, 4}},  // selected backwards: the caret at the start
    {u"ab\U0001F600cd", 5, {3, 4}, CharacterSpan{4, 5}},
    {u"ab\U0001F600cd", 3, {0, 0}, std::nullopt},   // the emoji alone selected comes out collapsed: unknown
    {u"abcdef", 5, {2, 4}, std::nullopt},           // no end at the caret and nothing explains it
    {u"\U0001F600\U0001F600ab", 4, {1, 2}, CharacterSpan{3, 4}},
};

TEST(TextOffsets, ASelectionReportedShortIsExplainedOrRefused) {
  for (const ShortReport& r : kShortReports) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(r.text)));
    EXPECT_EQ(linuxdesktop::selectionReportedShort(r.text, r.caret, r.reported), r.selection);
  }
}

}  // namespace
