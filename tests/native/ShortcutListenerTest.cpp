// The keyboard event tap through the simulated desktop: the engine's actions
// as event lines, the capture at a press, swallowing, and recovery.

#include <gtest/gtest.h>

#include "native/SessionHarness.h"

namespace {

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;

constexpr keys::KeyEvent::Kind down = keys::KeyEvent::Kind::down;
constexpr keys::KeyEvent::Kind up = keys::KeyEvent::Kind::up;
constexpr keys::KeyEvent::Kind flagsChanged = keys::KeyEvent::Kind::flags;
constexpr std::uint64_t fn = keys::flag::fn;
// A modifier has no down or up event of its own in these tests: it sends a flags event whose code
// names the key and whose flags say what is held afterwards. Fn going down is therefore fed as
// (fnKey, fn) and Fn coming up as (fnKey, 0).
constexpr std::int64_t fnKey = 63, space = 49, escape = 53, vKey = 9, commandKey = 55, controlKey = 59;

// Tests feed key events to the simulated keyboard and compare the JSON lines that come out. One
// that needs a capture to succeed calls h.focusedField() first, since without it a press ends in a
// noInput error.
class ShortcutListenerTest : public testing::Test {
 protected:
  void listen() { ASSERT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l")["ok"], true); }
  // One key event from the user: whether the tap swallowed it, and the lines it wrote.
  std::pair<bool, std::vector<Json>> key(keys::KeyEvent::Kind type, std::int64_t code, std::uint64_t flags,
                                         bool repeat = false) {
    // The tap decides whether to swallow within feed itself, while the lines appear only once the
    // loop has run. Both are collected here so that a test can check them together.
    bool swallowed = h.desk.keyboard.feed(type, code, flags, repeat);
    h.loop.runUntilIdle();
    // Each read hands out only what was written since the last one, so a test may ignore the
    // result of one key and still see just the next key's lines.
    return {swallowed, h.written()};
  }
  SessionHarness h;
};

TEST_F(ShortcutListenerTest, HoldingFnCapturesAndReleasingItReleases) {
  h.focusedField();
  listen();
  auto [swallowed, lines] = key(flagsChanged, fnKey, fn);
  EXPECT_FALSE(swallowed);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "pressed");
  EXPECT_EQ(lines[0]["app"], "com.example.Notes");
  EXPECT_EQ(lines[0]["pid"], 100);
  // The token in the event is the one the session holds, so a host can pass it back with its
  // insert.
  EXPECT_EQ(lines[0]["target"], *h.heldToken());
  auto released = key(flagsChanged, fnKey, 0);
  EXPECT_EQ(released.second, (std::vector<Json>{{{"event", "released"}}}));
  EXPECT_TRUE(h.heldToken().has_value()) << "the target stays for the insert";
}

TEST_F(ShortcutListenerTest, AFailedCaptureWritesOneErrorLineWithTheFrontmostApplication) {
  h.focusedField();
  // Listening still succeeds without the permission; the refusal shows only when the press tries
  // to capture.
  h.desk.permissions.trusted = false;
  listen();
  auto [swallowed, lines] = key(flagsChanged, fnKey, fn);
  EXPECT_EQ(lines, (std::vector<Json>{{{"event", "error"}, {"error", "permissionRequired"}, {"app", "com.example.Notes"}}}));
  // The engine holds the chord all the same: its release still releases.
  EXPECT_EQ(key(flagsChanged, fnKey, 0).second, (std::vector<Json>{{{"event", "released"}}}));
}

TEST_F(ShortcutListenerTest, ErrorLineWithoutAFrontmostApplicationSaysUnknown) {
  listen();
  EXPECT_EQ(key(flagsChanged, fnKey, fn).second,
            (std::vector<Json>{{{"event", "error"}, {"error", "noInput"}, {"app", "unknown"}}}));
}

TEST_F(ShortcutListenerTest, HandsfreeWithoutATargetCapturesFirst) {
  h.focusedField();
  ASSERT_EQ(replyTo(h.send(R"({"id":"c","method":"configure","handsfreeShortcut":"Control+Space"})"), "c")["ok"], true);
  listen();
  // Control by itself completes no chord. Its flag 0x1 has to be repeated on the Space event
  // below, because each event carries the full modifier state.
  key(flagsChanged, controlKey, 0x1);
  auto [swallowed, lines] = key(down, space, 0x1);
  EXPECT_TRUE(swallowed);
  // One key down gives two lines, and their order matters: the host learns the target from
  // "pressed" before it is told that the dictation is handsfree.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "pressed");
  EXPECT_EQ(lines[1], Json({{"event", "handsfree"}}));
  EXPECT_TRUE(key(up, space, 0x1).first) << "its key up is swallowed too";
}

TEST_F(ShortcutListenerTest, HandsfreeWhoseCaptureFailsWritesOnlyTheError) {
  ASSERT_EQ(replyTo(h.send(R"({"id":"c","method":"configure","handsfreeShortcut":"Control+Space"})"), "c")["ok"], true);
  listen();
  key(flagsChanged, controlKey, 0x1);
  // No field was set up, so the capture that handsfree needs fails and the "handsfree" line is
  // held back with it.
  auto lines = key(down, space, 0x1).second;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "error");
}

TEST_F(ShortcutListenerTest, ThePasteChordIsSwallowedWithItsKeyUp) {
  h.focusedField();
  listen();
  key(flagsChanged, commandKey, 0x8);
  // Held modifiers add up: 0x8 | 0x1 is the 0x9 that both V events then carry.
  key(flagsChanged, controlKey, 0x8 | 0x1);
  auto [swallowed, lines] = key(down, vKey, 0x9);
  EXPECT_TRUE(swallowed);
  EXPECT_EQ(lines, (std::vector<Json>{{{"event", "pasteLast"}}}));
  auto released = key(up, vKey, 0x9);
  // An application that never saw V go down must not see it come up, so the release is swallowed
  // too, but it writes nothing.
  EXPECT_TRUE(released.first);
  EXPECT_TRUE(released.second.empty());
}

TEST_F(ShortcutListenerTest, EscapeCancelsAHeldDictationAndForgetsTheTarget) {
  h.focusedField();
  listen();
  key(flagsChanged, fnKey, fn);
  auto [swallowed, lines] = key(down, escape, fn);
  EXPECT_TRUE(swallowed);
  EXPECT_EQ(lines, (std::vector<Json>{{{"event", "cancel"}, {"reason", "shortcut"}}}));
  EXPECT_FALSE(h.heldToken().has_value());
}

TEST_F(ShortcutListenerTest, ADisabledTapCancelsKeepsTheTargetResetsTheEngineAndRecovers) {
  h.focusedField();
  listen();
  key(flagsChanged, fnKey, fn);
  std::string token = *h.heldToken();
  h.desk.keyboard.loseTap();
  h.loop.runUntilIdle();
  EXPECT_EQ(h.written(), (std::vector<Json>{{{"event", "cancel"}, {"reason", "eventTapDisabled"}}}));
  // Unlike Escape, losing the tap leaves the target held, so text already dictated can still be
  // inserted with the same token.
  EXPECT_EQ(h.heldToken(), token);
  EXPECT_EQ(replyTo(h.send(R"({"id":"s","method":"status"})"), "s")["result"]["shortcutListening"], true)
      << "re-enabled at once";
  // With the chord still held in the engine this event would write "released", as it does in the
  // first test. The empty result is what proves the reset.
  EXPECT_TRUE(key(flagsChanged, fnKey, 0).second.empty()) << "the engine forgot the held chord";
}

TEST_F(ShortcutListenerTest, StatusSeesTheTapAsItIs) {
  auto listening = [&] {
    return replyTo(h.send(R"({"id":"s","method":"status"})"), "s")["result"]["shortcutListening"].get<bool>();
  };
  EXPECT_FALSE(listening());
  listen();
  EXPECT_TRUE(listening());
  // Set before the tap is lost: otherwise the tap would be enabled again at once, as in the test
  // above, and status would still say true.
  h.desk.keyboard.tapsStayDisabled = true;
  h.desk.keyboard.loseTap();
  h.loop.runUntilIdle();
  h.written();
  EXPECT_FALSE(listening());
}

TEST_F(ShortcutListenerTest, OneTapForTheLifeOfTheProcess) {
  listen();
  listen();
  EXPECT_EQ(h.desk.keyboard.tapsCreated, 1);
  // The second listen must not add a workspace observer either, or one activation would be handled
  // twice.
  EXPECT_EQ(h.desk.workspace.observers(), 1u);
}

TEST_F(ShortcutListenerTest, ATapThatCannotBeMadeOrEnabledIsUnavailable) {
  h.desk.keyboard.tapsFail = true;
  EXPECT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l"),
            Json({{"id", "l"}, {"ok", false}, {"error", "eventTapUnavailable"}}));
  h.desk.keyboard.tapsFail = false;
  // Making the tap now works but enabling it does not, which gives the host the same error as
  // having no tap. The third listen succeeds by enabling this one, so the count ends at 1: the
  // failed creation is not counted and the last call creates nothing.
  h.desk.keyboard.tapsStayDisabled = true;
  EXPECT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l")["error"], "eventTapUnavailable");
  h.desk.keyboard.tapsStayDisabled = false;
  EXPECT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l")["ok"], true);
  EXPECT_EQ(h.desk.keyboard.tapsCreated, 1) << "the tap made but not enabled is kept and enabled later";
}

TEST_F(ShortcutListenerTest, TheTapIsToldWhatToListenFor) {
  using Chords = std::vector<platform::Listening::Chord>;
  listen();
  // The chords come in the order hold, handsfree, paste, and nullopt marks a chord of modifiers
  // alone. A mask joins the bits of its modifiers: 0x2001 for Control and 0x18 for Command make
  // 0x2019, the mask of the default paste chord.
  EXPECT_EQ(h.desk.keyboard.listening.chords, (Chords{{fn, std::nullopt}, {fn, space}, {0x2019, vKey}}));
  EXPECT_EQ(h.desk.keyboard.listening.keys, (std::vector<std::int64_t>{})) << "Escape cancels nothing yet";
  EXPECT_FALSE(h.desk.keyboard.listening.everyKey);
  h.send(R"({"id":"c","method":"configure","holdShortcut":"Control+F5","pasteShortcut":"Command+Shift+P"})");
  // Only the two shortcuts named in the command change; the handsfree chord in the middle stays.
  // Command's 0x18 with Shift's 0x06 gives 0x1E.
  EXPECT_EQ(h.desk.keyboard.listening.chords, (Chords{{0x2001, 96}, {fn, space}, {0x1E, 35}}));
  h.send(R"({"id":"r","method":"recordShortcut"})");
  EXPECT_TRUE(h.desk.keyboard.listening.everyKey);
  h.send(R"({"id":"x","method":"cancelShortcutRecording"})");
  EXPECT_FALSE(h.desk.keyboard.listening.everyKey);
}

// A tap that cannot let a key it listens for through (a compositor's
// binding) would otherwise keep Escape from every application.
TEST_F(ShortcutListenerTest, EscapeIsListenedForOnlyWhileItWouldCancel) {
  using Keys = std::vector<std::int64_t>;
  h.focusedField();
  listen();
  const Keys none, escapeOnly{escape};
  // Reads the list afresh at each call, so every expectation sees what the tap was last told.
  auto listened = [&] { return h.desk.keyboard.listening.keys; };
  ASSERT_EQ(listened(), none);

  h.send(R"({"id":"c","method":"capture"})");
  EXPECT_EQ(listened(), escapeOnly) << "a capture by command";
  h.send(R"({"id":"x","method":"cancel"})");
  EXPECT_EQ(listened(), none);

  // A press captures: Escape is listened for from the tap's own decision on,
  // before the session has run the capture.
  EXPECT_FALSE(h.desk.keyboard.feed(flagsChanged, fnKey, fn));
  EXPECT_EQ(listened(), escapeOnly) << "the hold chord's press, on the tap's thread";
  // The press has only been decided so far. The loop must run here so that the capture is done
  // before Fn is released.
  h.loop.runUntilIdle();
  key(flagsChanged, fnKey, 0);
  EXPECT_EQ(listened(), escapeOnly) << "the target is held until an insert or a cancel";
  auto [swallowed, lines] = key(down, escape, 0);
  EXPECT_TRUE(swallowed);
  EXPECT_EQ(listened(), none) << "Escape cancelled the dictation";

  // The capture after this succeeds in holding a target as before, but with the option off there
  // is nothing for Escape to do, so it is left to the applications.
  h.send(R"({"id":"f","method":"configure","escapeCancels":false})");
  h.send(R"({"id":"c2","method":"capture"})");
  EXPECT_EQ(listened(), none) << "Escape cancels nothing";
}

}  // namespace
