/*
 * Checks how a chord text such as Fn+Space is parsed into modifier masks and a key code, and how
 * the parsed chord is compared with a flags word and a set of held keys. Tables drive the tests;
 * each row is parsed afresh, so rows share no state. A parse yields either a chord or an error,
 * and the tests assert which one before they read it.
 */
#include "core/shortcuts/KeyChord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "Keys.h"

namespace core {
namespace {

KeySet keySet(std::initializer_list<std::int64_t> codes) {
  KeySet keys;
  for (std::int64_t code : codes) keys.insert(code);
  return keys;
}

// allowed is the union of the masks in required, which has one mask for each named modifier in the
// order of the text. Command+Control+V gives required {0x18, 0x2001} and allowed 0x18 | 0x2001 =
// 0x2019. keyCode is nullopt for a chord of modifiers alone.
struct ParseCase {
  std::string_view text;
  std::optional<std::int64_t> keyCode;
  std::uint64_t allowed;
  std::vector<std::uint64_t> required;
};

TEST(KeyChordTest, ParsesKeyAndModifiersInTheOrderNamed) {
  const ParseCase cases[] = {
      {"Fn", std::nullopt, bit::fn, {bit::fn}},
      {"Fn+Space", key::space, bit::fn, {bit::fn}},
      {"Space+Fn", key::space, bit::fn, {bit::fn}},
      {"Command+Control+V", key::v, 0x18 | 0x2001, {0x18, 0x2001}},
      {"RightCommand+LeftOption", std::nullopt, 0x30, {0x10, 0x20}},
      {"Control+Shift+Option+Command+Fn+F1", key::f1, 0x80207F, {0x2001, 0x6, 0x60, 0x18, bit::fn}},
      {"LeftControl+Enter", 36, bit::leftControl, {bit::leftControl}},
      {"0+RightShift", 29, bit::rightShift, {bit::rightShift}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto chord = KeyChord::parse(c.text);
    ASSERT_TRUE(chord.has_value());
    EXPECT_EQ(chord->keyCode(), c.keyCode);
    EXPECT_EQ(chord->allowed(), c.allowed);
    EXPECT_EQ(chord->required(), c.required);
  }
}

// A family may be named once, by its plain name or by one side. Control+LeftControl fails for that
// reason, and so does LeftShift+RightShift, although Shift covers the same two bits.
TEST(KeyChordTest, RejectsEverythingOutsideTheGrammar) {
  struct Group {
    std::string_view why;
    std::vector<std::string_view> texts;
  };
  const Group groups[] = {
      {"empty piece", {"", "+", "Fn+", "+Fn", "Fn++Space", "Fn+Space+"}},
      {"no trimming, case folding or alias", {"Fn + Space", "fn", "Fn+space", "Cmd+V"}},
      {"key without a name", {"Fn+Escape"}},
      {"no modifier", {"Space", "F5"}},
      {"two keys", {"Fn+Space+Tab"}},
      {"two names of one family",
       {"Shift+Shift", "Fn+Fn", "Control+LeftControl", "RightControl+Control", "LeftShift+RightShift"}},
  };
  for (const Group& group : groups) {
    for (std::string_view text : group.texts) {
      SCOPED_TRACE(testing::Message() << '"' << text << "\": " << group.why);
      auto chord = KeyChord::parse(text);
      ASSERT_FALSE(chord.has_value());
      EXPECT_EQ(chord.error(), KeyChord::Failure::invalidShortcut);
    }
  }
  EXPECT_EQ(KeyChord::text(KeyChord::Failure::invalidShortcut), "invalidShortcut");
}

struct MatchCase {
  std::string_view chord;
  std::uint64_t flags;
  KeySet keys;
  // True when each mask in required shares a bit with flags, no other modifier is down and the
  // named key, if there is one, is in keys. Control is 0x2001, so either side or both satisfy it.
  bool matches;
  // Depends on flags alone and can be true while the chord's own modifier is up, as for Fn against
  // leftCommand. The capsLock, reserved and anyCommand bits do not count as extra.
  bool hasExtraModifiers;
};

TEST(KeyChordTest, MatchesNamedModifiersAndKeyIgnoringOtherBitsAndKeys) {
  const MatchCase cases[] = {
      {"Fn+Space", bit::fn | bit::reserved, keySet({key::space, key::a}), true, false},
      {"Fn+Space", bit::fn | bit::reserved, keySet({key::a}), false, false},
      {"Fn+Space", 0, keySet({key::space}), false, false},
      {"Fn", bit::fn | bit::leftCommand, {}, false, true},
      {"Fn", bit::fn | bit::anyCommand | bit::capsLock, {}, true, false},
      {"Fn", bit::leftCommand, {}, false, true},
      {"Command+Control+V", bit::rightControl | bit::rightCommand, keySet({key::v}), true, false},
      {"Command+Control+V", bit::rightCommand, keySet({key::v}), false, false},
      {"Command+Control+V", bit::rightControl | bit::rightCommand | bit::leftShift, keySet({key::v}), false, true},
      {"Control", bit::leftControl, {}, true, false},
      {"Control", bit::rightControl, {}, true, false},
      {"Control", bit::leftControl | bit::rightControl, {}, true, false},
      {"LeftControl", bit::rightControl, {}, false, true},
      {"LeftControl", bit::leftControl | bit::rightControl, {}, false, true},
      {"RightCommand+LeftOption", bit::rightCommand | bit::leftOption, {}, true, false},
      {"RightCommand+LeftOption", bit::rightCommand | bit::rightOption, {}, false, true},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chord << " flags 0x" << std::hex << c.flags);
    auto chord = KeyChord::parse(c.chord);
    ASSERT_TRUE(chord.has_value());
    EXPECT_EQ(chord->matches(c.flags, c.keys), c.matches);
    EXPECT_EQ(chord->hasExtraModifiers(c.flags), c.hasExtraModifiers);
  }
}

TEST(KeyChordTest, FamilyNamesStandForBothSides) {
  for (const keys::Family& family : keys::families) {
    SCOPED_TRACE(family.name);
    EXPECT_EQ(KeyChord::modifiers().at(family.name), family.both());
  }
  // Four families have three names each, plain, left and right, and Fn has one: 4 * 3 + 1 = 13. A
  // new modifier or key name changes these sizes.
  EXPECT_EQ(KeyChord::modifiers().size(), 13u);
  EXPECT_EQ(KeyChord::keyCodes().size(), 51u);
}

}  // namespace
}  // namespace core
