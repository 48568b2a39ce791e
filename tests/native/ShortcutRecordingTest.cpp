// Recording a shortcut: every event goes to the recorder and is swallowed,
// and the command is answered once, however the recording ends.

#include <gtest/gtest.h>

#include "native/SessionHarness.h"

namespace {

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;

constexpr keys::KeyEvent::Kind down = keys::KeyEvent::Kind::down;
constexpr keys::KeyEvent::Kind flagsChanged = keys::KeyEvent::Kind::flags;

// Kept apart from the fixture so that the table test below can make a new one for each case, while
// the other tests inherit it.
struct Session {
  std::vector<Json> record(const std::string& id) {
    // Returns what is written straight away. For a recording that starts normally that is nothing,
    // since its reply waits for the key or event that ends it.
    return h.send(Json{{"id", id}, {"method", "recordShortcut"}}.dump());
  }
  std::vector<Json> key(keys::KeyEvent::Kind type, std::int64_t code, std::uint64_t flags, bool* swallowed = nullptr) {
    bool kept = h.desk.keyboard.feed(type, code, flags);
    if (swallowed) *swallowed = kept;
    h.loop.runUntilIdle();
    return h.written();
  }
  SessionHarness h;
};

Json answer(const std::string& id, Json result) { return {{"id", id}, {"ok", true}, {"result", result}}; }

class ShortcutRecordingTest : public testing::Test, protected Session {};

TEST_F(ShortcutRecordingTest, RecordsAChordAndSwallowsEveryEvent) {
  EXPECT_TRUE(record("r").empty()) << "no reply until the recording ends";
  bool swallowed = false;
  EXPECT_TRUE(key(flagsChanged, 63, 0x800000, &swallowed).empty());
  EXPECT_TRUE(swallowed) << "the engine sees nothing: Fn would have been a press";
  // Space completes the chord with the Fn flag it carries, and the reply bears the id of the
  // recordShortcut command, although a key event set it off.
  EXPECT_EQ(key(down, 49, 0x800000, &swallowed), (std::vector<Json>{answer("r", {{"shortcut", "Fn+Space"}})}));
  EXPECT_TRUE(swallowed);
  EXPECT_EQ(h.loop.pendingTimers(), 0u) << "the timeout was cancelled";
  EXPECT_EQ(h.send(R"({"id":"x","method":"cancelShortcutRecording"})"), (std::vector<Json>{answer("x", Json::object())}))
      << "no recording is left to answer";
}

TEST_F(ShortcutRecordingTest, EndsInEveryWayWithExactlyOneReply) {
  struct Case {
    const char* what;
    // Ends a running recording and returns the lines left for comparison. A way of ending that
    // also writes a line of its own checks that line and removes it, so that every case comes down
    // to the single answer to "r".
    std::function<std::vector<Json>(Session&)> end;
    Json result;
  };
  const std::vector<Case> cases = {
      {"a key without modifiers", [](auto& t) { return t.key(down, 49, 0); }, {{"rejected", "modifierRequired"}}},
      {"Escape alone", [](auto& t) { return t.key(down, 53, 0); }, {{"cancelled", true}}},
      {"an unnamed key with a modifier",
       [](auto& t) {
         // Escape cancels only when pressed alone. With Command held it counts as an attempt at a
         // chord, and is rejected because the key has no name to record.
         t.key(flagsChanged, 55, 0x8);
         return t.key(down, 53, 0x8);
       },
       {{"rejected", "unsupportedKey"}}},
      {"cancelShortcutRecording",
       [](auto& t) {
         auto lines = t.h.send(R"({"id":"x","method":"cancelShortcutRecording"})");
         // The recording is answered first and the cancelling command last, which is why the
         // command's own reply is taken from the back.
         EXPECT_EQ(lines.back(), Json({{"id", "x"}, {"ok", true}, {"result", Json::object()}}));
         lines.pop_back();
         return lines;
       },
       {{"cancelled", true}}},
      {"15 virtual seconds", [](auto& t) { return t.h.advance(15.0); }, {{"cancelled", true}}},
      {"the system disabling the tap",
       [](auto& t) {
         t.h.desk.keyboard.loseTap();
         t.h.loop.runUntilIdle();
         auto lines = t.h.written();
         EXPECT_EQ(lines.back(), Json({{"event", "cancel"}, {"reason", "eventTapDisabled"}}))
             << "the recording is answered before the cancel event";
         lines.pop_back();
         return lines;
       },
       {{"cancelled", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case keeps timers and modifier state from one ending out of the next.
    Session t;
    t.record("r");
    EXPECT_EQ(c.end(t), (std::vector<Json>{answer("r", c.result)}));
    // Twenty seconds is past the 15 second timeout, so a timer left running would show up here as
    // a second answer.
    EXPECT_TRUE(t.h.advance(20).empty()) << "nothing more, not even the timeout";
  }
}

TEST_F(ShortcutRecordingTest, ASecondRecordingAnswersTheFirst) {
  record("first");
  // The lines returned by the second command hold only the first one's answer; the second
  // recording is now the one waiting.
  EXPECT_EQ(record("second"), (std::vector<Json>{answer("first", {{"cancelled", true}})}));
  // The two steps bracket the timeout: at 14.9 seconds nothing has ended, and at 15.1 the second
  // recording is cancelled. The first must not be answered again.
  EXPECT_EQ(h.advance(14.9), (std::vector<Json>{}));
  EXPECT_EQ(h.advance(0.2), (std::vector<Json>{answer("second", {{"cancelled", true}})}));
}

TEST_F(ShortcutRecordingTest, StartingCancelsAHeldTargetAndSeedsTheHeldModifiers) {
  h.focusedField();
  h.captureToken();
  h.desk.keyboard.heldFlags = 0x20;  // left Option down before the recording starts
  // The cancel event tells the host that its target is gone. The reply to "r" is not among these
  // lines, as it comes only with the chord.
  EXPECT_EQ(record("r"), (std::vector<Json>{{{"event", "cancel"}, {"reason", "shortcut"}}}));
  EXPECT_FALSE(h.heldToken().has_value());
  // No event for Option going down is ever fed, yet the chord is recorded with it, including the
  // side on which it is held.
  EXPECT_EQ(key(down, 40, 0x20), (std::vector<Json>{answer("r", {{"shortcut", "LeftOption+K"}})}));
}

TEST_F(ShortcutRecordingTest, TheEngineStartsFreshAfterARecording) {
  h.focusedField();
  h.send(R"({"id":"l","method":"listen"})");
  key(flagsChanged, 63, 0x800000);  // Fn pressed: a capture
  // Cancelling drops the target but does not lift the key: Fn stays down through the whole
  // recording and is released only at the end.
  h.send(R"({"id":"c","method":"cancel"})");
  record("r");
  key(down, 49, 0x800000);  // recorded as Fn+Space
  // Had the engine kept the earlier press, this release would write a "released" line for a
  // dictation that is already over.
  EXPECT_TRUE(key(flagsChanged, 63, 0).empty()) << "the Fn release meets a reset engine";
}

TEST_F(ShortcutRecordingTest, WithoutATapThatHandsOverEveryKeyItFailsAtOnce) {
  h.focusedField();
  for (bool noTap : {true, false}) {
    SCOPED_TRACE(noTap ? "no tap" : "a tap that hears only the chords it binds");
    h.desk.keyboard.tapsFail = noTap;
    // Exactly one of the two obstacles is on in each pass: first no tap can be made, then a tap
    // exists but refuses to hand over every key.
    h.desk.keyboard.everyKeyRefused = !noTap;
    std::string token = h.captureToken();
    EXPECT_EQ(record("r"), (std::vector<Json>{{{"id", "r"}, {"ok", false}, {"error", "eventTapUnavailable"}}}));
    // A successful start would have cancelled the capture. A failed one must leave it alone, so
    // the check for a usable tap has to come before anything is dropped.
    EXPECT_EQ(h.heldToken(), token) << "the capture stays";
    EXPECT_EQ(h.send(R"({"id":"x","method":"cancelShortcutRecording"})"), (std::vector<Json>{answer("x", Json::object())}))
        << "no recording was started";
    EXPECT_FALSE(h.desk.keyboard.listening.everyKey);
  }
}

}  // namespace
