/*
 * Feeds keyboard events one by one to a shortcut engine and checks, for each, which action fires
 * and whether the event is swallowed or goes on to the application. A sequence lists events with
 * their expected results; run() plays it against an engine from makeEngine(). The engine carries
 * held chords, the Fn state, a handsfree session and the suppressed key from event to event, so
 * the order of steps matters. Whether a target exists is passed in with each step.
 */
#include "core/shortcuts/ShortcutEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Keys.h"

namespace core {
namespace {

using Action = ShortcutEngine::Action;
using Kind = ShortcutEngine::Kind;
using Result = ShortcutEngine::Result;

constexpr bool target = true;
constexpr bool noTarget = false;

struct Event {
  std::int64_t code;
  // Modifiers other than Fn are taken from key events too: with hold set to Control, a key down of
  // A carrying leftControl fires pressed. The fn bit counts in flags events alone, so a left arrow
  // that carries it presses nothing.
  std::uint64_t flags;
  Kind kind;
  // A repeat fires nothing in the sequences below; it is swallowed when its key down was.
  bool repeated;
  bool hasTarget;
};

Event flagsChanged(std::int64_t code, std::uint64_t flags, bool hasTarget) {
  return {code, flags, Kind::flags, false, hasTarget};
}
Event keyDown(std::int64_t code, std::uint64_t flags, bool hasTarget) {
  return {code, flags, Kind::down, false, hasTarget};
}
Event autoRepeat(std::int64_t code, std::uint64_t flags, bool hasTarget) {
  return {code, flags, Kind::down, true, hasTarget};
}
Event keyUp(std::int64_t code, std::uint64_t flags, bool hasTarget) {
  return {code, flags, Kind::up, false, hasTarget};
}

const Result passes{std::nullopt, false};
// For the repeats and the up of a key whose down was swallowed, so that the application does not
// get half a keystroke.
const Result swallowed{std::nullopt, true};
// Fires but lets the event through, as when a modifier completes a chord: the key's down has
// already reached the application, so its up must reach it too.
Result fires(Action action) { return {action, false}; }
Result firesSwallowed(Action action) { return {action, true}; }

struct Step {
  Event event;
  Result expected;
};

// The default handsfree chord contains the hold chord. Fn then Space therefore gives pressed and
// then handsfree, while Space then Fn completes both in one event and gives handsfree alone.
struct Configuration {
  std::string hold = "Fn";
  std::string handsfree = "Fn+Space";
  std::string paste = "Command+Control+V";
  bool escapeCancels = true;
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
  Configuration configuration = {};
};

// Takes chords that parse. The test for broken chords calls ShortcutEngine::make itself to read
// the error.
ShortcutEngine makeEngine(const Configuration& c) {
  auto engine = ShortcutEngine::make(c.hold, c.handsfree, c.paste, c.escapeCancels);
  EXPECT_TRUE(engine.has_value());
  return *engine;
}

// Covers both fields of a Result, so equal texts mean equal results and a failure prints words:
// firesSwallowed(Action::cancel) becomes "cancel, consumed" and passes becomes "none, passed".
std::string describe(const Result& result) {
  // Indexed by the numeric value of the action, so the names must stand in the order of Action's
  // enumerators, and a new action needs its name at the matching place.
  static const char* const names[] = {"pressed", "released", "handsfree", "cancel", "pasteLast"};
  std::string text = result.action ? names[static_cast<int>(*result.action)] : "none";
  return text + (result.consumed ? ", consumed" : ", passed");
}

// The engine is taken by reference and keeps its state between calls, which lets a test call
// reset() between two runs. A mismatch does not stop the loop, so later failures may merely follow
// from the first; the step index starts at 0 again in each run.
void run(ShortcutEngine& engine, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Event& e = steps[i].event;
    // update() takes the kind first, unlike Event, which starts with the code.
    Result got = engine.update({e.kind, e.code, e.flags, e.repeated}, e.hasTarget);
    EXPECT_EQ(describe(got), describe(steps[i].expected)) << "at step " << i;
  }
}

class ShortcutEngineSequence : public testing::TestWithParam<Sequence> {};

TEST_P(ShortcutEngineSequence, YieldsActionsAndSwallowsAsExpected) {
  ShortcutEngine engine = makeEngine(GetParam().configuration);
  run(engine, GetParam().steps);
}

constexpr std::uint64_t pasteFlags = bit::leftCommand | bit::leftControl;

// Actions fire on edges. Hold fires pressed if there is no target, and its end fires released even
// after a press that fired nothing. An extra modifier ends it with cancel when there is a target,
// but with released without one or in a handsfree session. A key down that fires as the chord's
// own key, or as Escape, is swallowed with its repeats and its up, even if the target is gone by
// then. An edge first seen on a repeat is used up without an action, so a flags event with the
// same chord then fires nothing.
INSTANTIATE_TEST_SUITE_P(
    Default, ShortcutEngineSequence,
    testing::Values(
        Sequence{"FnPressedWithoutTargetThenReleased",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {flagsChanged(key::fn, 0, target), fires(Action::released)}}},
        Sequence{"FnWithTargetPressesNothingButReleases",
                 {{flagsChanged(key::fn, bit::fn, target), passes},
                  {flagsChanged(key::fn, 0, target), fires(Action::released)}}},
        Sequence{"HandsfreeSwallowsSpaceItsRepeatsAndItsUp",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {keyDown(key::space, bit::fn, target), firesSwallowed(Action::handsfree)},
                  {autoRepeat(key::space, bit::fn, target), swallowed},
                  {autoRepeat(key::space, bit::fn, target), swallowed},
                  {keyUp(key::space, bit::fn, target), swallowed},
                  {flagsChanged(key::fn, 0, target), fires(Action::released)},
                  {keyDown(key::space, 0, target), passes}}},
        Sequence{"HandsfreeCompletedByFlagsEventIsNotSwallowed",
                 {{keyDown(key::space, 0, noTarget), passes},
                  {flagsChanged(key::fn, bit::fn, noTarget), fires(Action::handsfree)},
                  {keyUp(key::space, bit::fn, target), passes}}},
        Sequence{"ExtraModifierCancelsHeldDictation",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {flagsChanged(key::leftCommand, bit::fn | bit::leftCommand, target), fires(Action::cancel)}}},
        Sequence{"ExtraModifierReleasesHandsfreeSession",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {keyDown(key::space, bit::fn, target), firesSwallowed(Action::handsfree)},
                  {keyUp(key::space, bit::fn, target), swallowed},
                  {flagsChanged(key::leftCommand, bit::fn | bit::leftCommand, target), fires(Action::released)}}},
        Sequence{"ExtraModifierReleasesWithoutTarget",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {flagsChanged(key::leftCommand, bit::fn | bit::leftCommand, noTarget), fires(Action::released)}}},
        Sequence{"HandsfreeSessionEndsWithItsTarget",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {keyDown(key::space, bit::fn, target), firesSwallowed(Action::handsfree)},
                  {keyUp(key::space, bit::fn, target), swallowed},
                  {flagsChanged(key::fn, 0, target), fires(Action::released)},
                  {flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {flagsChanged(key::leftCommand, bit::fn | bit::leftCommand, target), fires(Action::cancel)}}},
        Sequence{"EscapeCancelsTargetAndIsSwallowedThroughItsUp",
                 {{keyDown(key::escape, 0, target), firesSwallowed(Action::cancel)},
                  {autoRepeat(key::escape, 0, noTarget), swallowed},
                  {keyUp(key::escape, 0, noTarget), swallowed},
                  {keyUp(key::escape, 0, noTarget), passes}}},
        Sequence{"EscapeWinsOverHeldChord",
                 {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {keyDown(key::escape, bit::fn, target), firesSwallowed(Action::cancel)}}},
        Sequence{"EscapeWithoutTargetPasses",
                 {{keyDown(key::escape, 0, noTarget), passes}, {keyUp(key::escape, 0, noTarget), passes}}},
        Sequence{"EscapePassesWhenItDoesNotCancel",
                 {{keyDown(key::escape, 0, target), passes}, {keyUp(key::escape, 0, target), passes}},
                 {.escapeCancels = false}},
        Sequence{"PasteChordWithoutTargetSwallowsItsKey",
                 {{flagsChanged(key::leftCommand, bit::leftCommand, noTarget), passes},
                  {flagsChanged(key::leftControl, pasteFlags, noTarget), passes},
                  {keyDown(key::v, pasteFlags, noTarget), firesSwallowed(Action::pasteLast)},
                  {autoRepeat(key::v, pasteFlags, noTarget), swallowed},
                  {keyUp(key::v, pasteFlags, noTarget), swallowed},
                  {keyDown(key::v, pasteFlags, noTarget), firesSwallowed(Action::pasteLast)}}},
        Sequence{"PasteChordWithTargetReachesTheApplication",
                 {{flagsChanged(key::leftCommand, bit::leftCommand, target), passes},
                  {flagsChanged(key::leftControl, pasteFlags, target), passes},
                  {keyDown(key::v, pasteFlags, target), passes},
                  {keyUp(key::v, pasteFlags, target), passes}}},
        Sequence{"KeyedHoldChordSwallowsItsKey",
                 {{flagsChanged(key::leftControl, bit::leftControl, noTarget), passes},
                  {keyDown(key::space, bit::leftControl, noTarget), firesSwallowed(Action::pressed)},
                  {autoRepeat(key::space, bit::leftControl, target), swallowed},
                  {keyUp(key::space, bit::leftControl, target), firesSwallowed(Action::released)},
                  {flagsChanged(key::leftControl, 0, target), passes}},
                 {.hold = "Control+Space"}},
        Sequence{"KeyedHoldChordCompletedByModifierLeavesKeyAlone",
                 {{keyDown(key::space, 0, noTarget), passes},
                  {flagsChanged(key::leftControl, bit::leftControl, noTarget), fires(Action::pressed)},
                  {keyUp(key::space, bit::leftControl, target), fires(Action::released)}},
                 {.hold = "Control+Space"}},
        Sequence{"ModifierHoldChordFirstSeenOnKeyDownLeavesKeyAlone",
                 {{keyDown(key::a, bit::leftControl, noTarget), fires(Action::pressed)},
                  {keyUp(key::a, bit::leftControl, target), passes},
                  {flagsChanged(key::leftControl, 0, target), fires(Action::released)}},
                 {.hold = "Control"}},
        Sequence{"FnBitOfKeyEventIsIgnored",
                 {{keyDown(key::leftArrow, bit::fn, noTarget), passes},
                  {keyUp(key::leftArrow, bit::fn, noTarget), passes},
                  {flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
                  {keyDown(key::leftArrow, 0, target), passes},
                  {keyUp(key::leftArrow, 0, target), passes},
                  {keyDown(key::space, 0, target), firesSwallowed(Action::handsfree)}}},
        Sequence{"EdgeFirstSeenOnRepeatIsLost",
                 {{keyDown(key::v, 0, noTarget), passes},
                  {autoRepeat(key::v, pasteFlags, noTarget), passes},
                  {flagsChanged(key::leftControl, pasteFlags, noTarget), passes},
                  {keyUp(key::v, pasteFlags, noTarget), passes},
                  {keyDown(key::v, pasteFlags, noTarget), firesSwallowed(Action::pasteLast)}}}),
    [](const testing::TestParamInfo<Sequence>& paramInfo) { return paramInfo.param.name; });

TEST(ShortcutEngineTest, ResetForgetsHeldChordAndSuppressionButKeepsConfiguration) {
  ShortcutEngine engine = makeEngine({});
  run(engine, {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
               {keyDown(key::escape, bit::fn, target), firesSwallowed(Action::cancel)}});
  // Both states are live here: Fn is held and the up of Escape is due to be swallowed.
  engine.reset();
  EXPECT_FALSE(engine.fnHeld());
  EXPECT_TRUE(engine.escapeCancels());
  // The fn bit on the key up does not bring the held state back. The up passes, the release of Fn
  // fires nothing, and the next Fn press is a new edge.
  run(engine, {{keyUp(key::escape, bit::fn, noTarget), passes},
               {flagsChanged(key::fn, 0, target), passes},
               {flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)}});
}

TEST(ShortcutEngineTest, ResetEndsHandsfreeSessionWhileTargetStays) {
  ShortcutEngine engine = makeEngine({});
  run(engine, {{flagsChanged(key::fn, bit::fn, noTarget), fires(Action::pressed)},
               {keyDown(key::space, bit::fn, target), firesSwallowed(Action::handsfree)}});
  engine.reset();
  // The target is still there, so the Fn press fires nothing. The extra modifier then gives
  // cancel; with the handsfree session remembered it would give released.
  run(engine, {{flagsChanged(key::fn, bit::fn, target), passes},
               {flagsChanged(key::leftCommand, bit::fn | bit::leftCommand, target), fires(Action::cancel)}});
}

TEST(ShortcutEngineTest, FirstChordThatDoesNotParseFailsTheEngine) {
  // Each row breaks one chord and leaves the other two at their defaults, so a failure in each of
  // the three positions is covered: an empty piece, no modifier, an unknown name.
  const Configuration broken[] = {{.hold = "Fn+"}, {.handsfree = "Space"}, {.paste = "Cmd+V"}};
  for (const Configuration& c : broken) {
    SCOPED_TRACE(c.hold + " / " + c.handsfree + " / " + c.paste);
    auto engine = ShortcutEngine::make(c.hold, c.handsfree, c.paste, c.escapeCancels);
    ASSERT_FALSE(engine.has_value());
    EXPECT_EQ(engine.error(), KeyChord::Failure::invalidShortcut);
  }
}

}  // namespace
}  // namespace core
