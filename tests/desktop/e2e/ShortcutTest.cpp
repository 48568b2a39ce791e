// "listen" on the real keyboard: XTest key events for configured chords
// give the events the host acts on, with the capture of the focused
// field at "pressed"; the key of a chord that fires is swallowed and never
// reaches the field, while every other key does. X11 does not see Fn, so the
// chords here are made of keys it does see.

#include <thread>

#include "KeyboardTest.h"

namespace {

using e2e::Json;
using e2e::KeyStep;
using Names = std::vector<std::string>;

const Json shortcuts = {{"holdShortcut", "RightControl"},
                        {"handsfreeShortcut", "RightControl+Space"},
                        {"pasteShortcut", "LeftShift+V"},
                        {"escapeCancels", true}};

class ShortcutTest : public e2e::KeyboardTest {};

// Held past the auto-repeat delay (660 ms here) the chord stays held: XTest
// keys do not repeat on Xvfb, so the repeats are made as the server makes
// them, presses of the held key.
TEST_F(ShortcutTest, TheHoldChordPressesWithTheCaptureAndReleasesOnlyWhenLetGo) {
  const struct {
    const char* hold;
    std::vector<std::string> keys;
  } cases[] = {{"RightControl", {"Control_R"}}, {"Control+Space", {"Control_L", "space"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hold);
    app.set("entry", "");
    restartNative();
    listen({{"holdShortcut", c.hold}, {"handsfreeShortcut", "Shift+Tab"}, {"pasteShortcut", "Shift+F5"}});
    for (const std::string& key : c.keys) press(key);
    std::optional<Json> pressed = native->nextEvent(std::chrono::seconds(2));
    ASSERT_TRUE(pressed) << "no event for the hold chord";
    EXPECT_EQ(pressed->value("event", ""), "pressed") << *pressed;
    if (pressed->value("event", "") == "pressed") expectPressed(*pressed);

    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int repeat = 0; repeat < 3; ++repeat) e2e::keyDown(c.keys.back());
    EXPECT_EQ(eventsWithin(), Names{}) << "held, the chord must not release";
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key) release(*key);
    EXPECT_EQ(eventsWithin(), Names{"released"});
    EXPECT_EQ(entryWithMarker(""), "z") << "the chord's keys reached the field";
  }
}

TEST_F(ShortcutTest, HandsfreeFollowsTheHoldChordOrStartsTheDictationItself) {
  const struct {
    const char* situation;
    const char* handsfree;
    std::vector<std::pair<KeyStep, Names>> steps;  // each step, and the events it writes
  } cases[] = {
      {"during a held dictation",
       "RightControl+Space",
       {{{KeyStep::down, "Control_R"}, {"pressed"}},
        {{KeyStep::down, "space"}, {"handsfree"}},
        {{KeyStep::up, "space"}, {}},
        {{KeyStep::up, "Control_R"}, {"released"}}}},
      {"with no dictation running",
       "RightShift+Space",
       {{{KeyStep::down, "Shift_R"}, {}},
        {{KeyStep::down, "space"}, {"pressed", "handsfree"}},
        {{KeyStep::up, "space"}, {}},
        {{KeyStep::up, "Shift_R"}, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    app.set("entry", "");
    restartNative();
    listen({{"holdShortcut", "RightControl"}, {"handsfreeShortcut", c.handsfree}, {"pasteShortcut", "Shift+F5"}});
    for (const auto& [step, expected] : c.steps) {
      SCOPED_TRACE(step.keysym);
      perform({step});
      EXPECT_EQ(eventsWithin(), expected);
    }
    EXPECT_EQ(entryWithMarker(""), "z") << "the handsfree chord's Space reached the field";
  }
}

// The paste chord fires only while no dictation runs; then its key is
// swallowed. During a dictation the same keys reach the field unchanged.
TEST_F(ShortcutTest, PasteLastFiresWithoutATargetAndSwallowsItsKey) {
  listen(shortcuts);
  perform({{KeyStep::down, "Shift_L"}, {KeyStep::tap, "v"}});
  EXPECT_EQ(eventsWithin(), Names{"pasteLast"});
  release("Shift_L");
  EXPECT_EQ(entryWithMarker(""), "z");

  perform({{KeyStep::tap, "Control_R"}});
  EXPECT_EQ(eventsWithin(), (Names{"pressed", "released"}));
  perform({{KeyStep::down, "Shift_L"}, {KeyStep::tap, "v"}, {KeyStep::up, "Shift_L"}});
  EXPECT_EQ(eventsWithin(), Names{});
  EXPECT_EQ(entryWithMarker("zV"), "zVz");
}

TEST_F(ShortcutTest, EscapeOrAnotherModifierCancelsTheDictation) {
  listen(shortcuts);
  perform({{KeyStep::tap, "Control_R"}});
  std::optional<Json> pressed = native->nextEvent();
  ASSERT_TRUE(pressed && pressed->value("event", "") == "pressed") << pressed.value_or(Json());
  std::string token = pressed->value("target", "");
  EXPECT_EQ(eventsWithin(), Names{"released"});
  perform({{KeyStep::tap, "Escape"}});
  EXPECT_EQ(eventsWithin(), Names{"cancel/shortcut"});
  Json insert = native->request({{"method", "insert"}, {"text", "late"}, {"target", token}});
  EXPECT_EQ(e2e::outcomeOf(insert), "targetChanged/focus") << "the cancel forgot the target: " << insert;
  perform({{KeyStep::tap, "Escape"}});
  EXPECT_EQ(eventsWithin(), Names{}) << "Escape cancels only a running dictation";

  press("Control_R");
  EXPECT_EQ(eventsWithin(), Names{"pressed"});
  press("Shift_L");
  EXPECT_EQ(eventsWithin(), Names{"cancel/shortcut"});
  release("Control_R");
  release("Shift_L");
  EXPECT_EQ(eventsWithin(), Names{});
  EXPECT_EQ(app.get("entry"), "");
}

// A long command keeps the main loop busy for seconds: the keys the tap
// holds back until it has decided (the chords' keys, Escape) still reach
// the field as they are typed, in order, and the paste chord is swallowed
// at once; its event follows once the loop is free.
TEST_F(ShortcutTest, HeldKeysFlowWhileALongCommandRuns) {
  listen(shortcuts);
  std::string readings = native->send({{"method", "readings"}, {"text", std::string(40000, 'a')}});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(e2e::run({"/usr/bin/xdotool", "type", "--delay", "20", "v vV v"}));
  EXPECT_EQ(e2e::waitForField(app, "entry", "v v v"), "v v v");
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  EXPECT_EQ(native->replyTo(readings, std::chrono::seconds(30))["ok"], true);
  EXPECT_EQ(eventsWithin(), Names{"pasteLast"});
}

TEST_F(ShortcutTest, OtherKeysReachTheFieldAndWriteNoEvent) {
  listen(shortcuts);
  ASSERT_TRUE(e2e::run({"/usr/bin/xdotool", "type", "--delay", "20", "Hi there, ü"}));
  EXPECT_EQ(e2e::waitForField(app, "entry", "Hi there, ü"), "Hi there, ü");
  EXPECT_EQ(eventsWithin(), Names{});
}

}  // namespace
