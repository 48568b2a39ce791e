/*
 * Plays key events into a shortcut recorder and checks when the recording ends and with what: a
 * shortcut text, a rejection or a cancel. Each row gets its own recorder, started with the flags
 * already down and fed the row's events in order. Outcomes are compared as text through
 * describe(). The remaining tests tie the recorder's names to the chord parser, so that a recorded
 * set of modifiers parses back to the same set.
 */
#include "core/shortcuts/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Keys.h"

namespace core {
namespace {

using Kind = ShortcutEngine::Kind;
using Outcome = ShortcutRecorder::Outcome;
using Rejection = ShortcutRecorder::Rejection;

struct Event {
  std::int64_t code;
  std::uint64_t flags;
  Kind kind;
  bool repeated = false;
};

Event flagsChanged(std::int64_t code, std::uint64_t flags) { return {code, flags, Kind::flags}; }
Event keyDown(std::int64_t code, std::uint64_t flags) { return {code, flags, Kind::down}; }
Event autoRepeat(std::int64_t code, std::uint64_t flags) { return {code, flags, Kind::down, true}; }
Event keyUp(std::int64_t code, std::uint64_t flags) { return {code, flags, Kind::up}; }

// An empty outcome means that the recording goes on. Cancelled is what remains after the other two
// alternatives, so a further alternative would be reported as cancelled until it gets its own
// branch.
std::string describe(const std::optional<Outcome>& outcome) {
  if (!outcome) return "recording";
  if (auto* recorded = std::get_if<ShortcutRecorder::Recorded>(&*outcome)) return "recorded " + recorded->shortcut;
  if (auto* rejected = std::get_if<ShortcutRecorder::Rejected>(&*outcome)) {
    return "rejected " + std::string(ShortcutRecorder::text(rejected->rejection));
  }
  return "cancelled";
}

// Every event but the last keeps the recording going; the last yields `outcome`.
struct RecordingCase {
  std::string name;
  // Modifiers down before the recording starts. They count for a key pressed while they are held,
  // but their release alone records nothing: starting from leftCommand, a change to 0 keeps the
  // recording open.
  std::uint64_t startFlags;
  std::vector<Event> events;
  std::optional<Outcome> outcome;
};

class ShortcutRecorderCase : public testing::TestWithParam<RecordingCase> {};

TEST_P(ShortcutRecorderCase, EndsWithExpectedOutcome) {
  const RecordingCase& c = GetParam();
  ShortcutRecorder recorder(c.startFlags);
  for (std::size_t i = 0; i < c.events.size(); ++i) {
    const Event& e = c.events[i];
    // With three events, i = 0 and i = 1 expect nullopt and i = 2 expects the row's outcome.
    std::optional<Outcome> expected = i + 1 == c.events.size() ? c.outcome : std::nullopt;
    EXPECT_EQ(describe(recorder.update({e.kind, e.code, e.flags, e.repeated})), describe(expected)) << "at event " << i;
  }
}

const Outcome modifierRequired = ShortcutRecorder::Rejected{Rejection::modifierRequired};
const Outcome unsupportedKey = ShortcutRecorder::Rejected{Rejection::unsupportedKey};
Outcome recorded(std::string shortcut) { return ShortcutRecorder::Recorded{std::move(shortcut)}; }

constexpr std::uint64_t bothCommands = bit::leftCommand | bit::rightCommand;
constexpr std::uint64_t shiftCommand = bit::leftShift | bit::leftCommand;

// A key down takes the modifiers held at that moment. They come from flags events and the start
// flags, not from the key event's own flags, so V carrying leftCommand gives modifierRequired.
// Without a key, the largest set held is recorded once the last modifier is up: leftShift,
// shiftCommand, leftCommand, 0 gives LeftShift+LeftCommand. A later set of the same size does not
// replace it, so leftShift, rightCommand, 0 gives LeftShift. Bits outside the modifier mask are
// ignored, so capsLock alone counts as released.
INSTANTIATE_TEST_SUITE_P(
    Default, ShortcutRecorderCase,
    testing::Values(
        RecordingCase{"FnAlone", 0, {flagsChanged(key::fn, bit::fn), flagsChanged(key::fn, 0)}, recorded("Fn")},
        RecordingCase{"FnSpaceAtKeyDown",
                      0,
                      {flagsChanged(key::fn, bit::fn), keyDown(key::space, bit::fn)},
                      recorded("Fn+Space")},
        RecordingCase{"BothSidesNameTheFamily",
                      0,
                      {flagsChanged(key::leftCommand, bit::leftCommand), flagsChanged(key::rightCommand, bothCommands),
                       keyDown(key::v, bothCommands)},
                      recorded("Command+V")},
        RecordingCase{"OneSideNamesTheSide",
                      0,
                      {flagsChanged(key::leftShift, bit::leftShift), flagsChanged(key::leftCommand, shiftCommand),
                       keyDown(key::k, shiftCommand)},
                      recorded("LeftShift+LeftCommand+K")},
        RecordingCase{"FamiliesInFixedOrder",
                      0,
                      {flagsChanged(key::fn, 0x80207F), keyDown(key::f1, 0x80207F)},
                      recorded("Control+Shift+Option+Command+Fn+F1")},
        RecordingCase{"ModifiersOnlyAtLastRelease",
                      0,
                      {flagsChanged(key::leftControl, bit::leftControl),
                       flagsChanged(key::leftOption, bit::leftControl | bit::leftOption),
                       flagsChanged(key::leftControl, bit::leftOption), flagsChanged(key::leftOption, 0)},
                      recorded("LeftControl+LeftOption")},
        RecordingCase{"PeakNotLastSet",
                      0,
                      {flagsChanged(key::leftShift, bit::leftShift), flagsChanged(key::leftCommand, shiftCommand),
                       flagsChanged(key::leftShift, bit::leftCommand), flagsChanged(key::leftCommand, 0)},
                      recorded("LeftShift+LeftCommand")},
        RecordingCase{"SetOfSameSizeKeepsPeak",
                      0,
                      {flagsChanged(key::leftShift, bit::leftShift), flagsChanged(key::rightCommand, bit::rightCommand),
                       flagsChanged(key::rightCommand, 0)},
                      recorded("LeftShift")},
        RecordingCase{"FirstReleaseEndsRecording",
                      0,
                      {flagsChanged(key::leftShift, bit::leftShift), flagsChanged(key::leftShift, 0)},
                      recorded("LeftShift")},
        RecordingCase{"BitsOutsideModifierMaskIgnored",
                      bit::capsLock,
                      {flagsChanged(key::leftCommand, bit::leftCommand | bit::anyCommand | bit::capsLock),
                       flagsChanged(key::leftCommand, bit::capsLock | bit::reserved)},
                      recorded("LeftCommand")},
        RecordingCase{"KeyWithoutModifier", 0, {keyDown(key::space, 0)}, modifierRequired},
        RecordingCase{"EscapeWithoutModifierCancels", 0, {keyDown(key::escape, 0)}, ShortcutRecorder::Cancelled{}},
        RecordingCase{"EscapeWithModifierIsUnsupported",
                      0,
                      {flagsChanged(key::leftCommand, bit::leftCommand), keyDown(key::escape, bit::leftCommand)},
                      unsupportedKey},
        RecordingCase{
            "KeyEventFlagsAreNotModifiers", bit::capsLock, {keyDown(key::v, bit::leftCommand)}, modifierRequired},
        RecordingCase{"ModifiersHeldAtStartCountForKey",
                      bit::rightControl,
                      {keyDown(key::a, bit::rightControl)},
                      recorded("RightControl+A")},
        RecordingCase{"ModifiersHeldAtStartRecordNothingOnRelease",
                      bit::leftCommand,
                      {flagsChanged(key::leftCommand, 0), flagsChanged(key::leftShift, bit::leftShift),
                       flagsChanged(key::leftShift, 0)},
                      recorded("LeftShift")},
        RecordingCase{"RepeatsAndUpsKeepRecording",
                      0,
                      {autoRepeat(key::space, 0), keyUp(key::space, 0),
                       flagsChanged(key::leftCommand, bit::leftCommand), autoRepeat(key::escape, bit::leftCommand),
                       keyUp(key::escape, bit::leftCommand), keyDown(key::v, bit::leftCommand)},
                      recorded("LeftCommand+V")}),
    [](const testing::TestParamInfo<RecordingCase>& paramInfo) { return paramInfo.param.name; });

TEST(ShortcutRecorderTest, KeyNamesInvertKeyCodes) {
  // The loop walks keyCodes() and would not see a surplus entry in keyNames(); equal sizes rule
  // that out.
  EXPECT_EQ(ShortcutRecorder::keyNames().size(), KeyChord::keyCodes().size());
  for (const auto& [name, code] : KeyChord::keyCodes()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ShortcutRecorder::keyNames().at(code), name);
  }
}

// In the recording cases both the actual and the expected outcome go through text(), so a changed
// spelling would pass there. The literals here hold the spelling.
TEST(ShortcutRecorderTest, RejectionsHaveWireText) {
  EXPECT_EQ(ShortcutRecorder::text(Rejection::modifierRequired), "modifierRequired");
  EXPECT_EQ(ShortcutRecorder::text(Rejection::unsupportedKey), "unsupportedKey");
}

// Every modifier set a user can hold: none, left, right or both sides of each
// family, and Fn up or down. Its name must parse back to exactly that set.
TEST(ShortcutRecorderTest, EveryModifierSetNameParsesBackToItself) {
  // A set rather than a counter, so a mask built twice leaves the size short of 511.
  std::set<std::uint64_t> seen;
  // choice is read as one digit per family, base 4 where the sides differ and base 2 for Fn, which
  // makes 512 values. In a digit 1 picks left, 2 right and 3 both. If the first two families have
  // two sides, choice 6 gives 6 % 4 = 2, the right of the first, then 6 / 4 = 1, the left of the
  // second.
  for (int choice = 0; choice < 4 * 4 * 4 * 4 * 2; ++choice) {
    std::uint64_t mask = 0;
    int rest = choice;
    for (const keys::Family& family : keys::families) {
      // Fn has the same bit for both sides, so base 4 would yield its sets more than once.
      int sides = family.left == family.right ? 2 : 4;
      int pick = rest % sides;
      rest /= sides;
      if (pick & 1) mask |= family.left;
      if (pick & 2) mask |= family.right;
    }
    // A chord needs a modifier, so the empty set has no name that parses.
    if (mask == 0) continue;
    std::string name = ShortcutRecorder::name(mask);
    SCOPED_TRACE(testing::Message() << "0x" << std::hex << mask << " " << name);
    auto chord = KeyChord::parse(name);
    ASSERT_TRUE(chord.has_value());
    // Holds because two held sides are named by the family and a single side by its own name: 0x18
    // becomes Command, 0x10 becomes RightCommand.
    EXPECT_EQ(chord->allowed(), mask);
    EXPECT_FALSE(chord->keyCode().has_value());
    seen.insert(mask);
  }
  EXPECT_EQ(seen.size(), 4u * 4 * 4 * 4 * 2 - 1);  // the enumeration reached every set
}

}  // namespace
}  // namespace core
