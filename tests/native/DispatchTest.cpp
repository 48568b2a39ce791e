// The dispatcher through command lines: method names, the arguments each
// method needs, "configure" and what it applies, "cancel", the permission
// and status methods, and the replies as they go out on the wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/media/JapaneseReadings.h"
#include "native/InsertionScenario.h"

namespace {

using nativetest::InsertionScenario;
using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;

// The result is an empty object, not null: the two are different JSON values and do not compare
// equal.
Json emptySuccess(const std::string& id) { return {{"id", id}, {"ok", true}, {"result", Json::object()}}; }
Json failure(const std::string& id, const std::string& error) { return {{"id", id}, {"ok", false}, {"error", error}}; }
const Json shortcutCancel = {{"event", "cancel"}, {"reason", "shortcut"}};

class DispatchTest : public testing::Test {
 protected:
  // Returns every line written, not just the reply, so that a test can also compare events and
  // their place before the reply. The settings are taken by value because the id and the method
  // are added to them.
  std::vector<Json> configure(Json settings) {
    settings["id"] = "cf";
    settings["method"] = "configure";
    return h.sendJson(settings);
  }
  SessionHarness h;
};

TEST_F(DispatchTest, NamesAreComparedExactly) {
  const char* names[] = {"Capture", "CAPTURE", "capture ", " status", "status\n", "cancelshortcutrecording",
                         "",        "ping",    "screen.", "Insert"};
  for (const char* method : names) {
    SCOPED_TRACE(method);
    Json reply = replyTo(h.sendJson({{"id", "m"}, {"method", method}}), "m");
    EXPECT_EQ(reply, failure("m", "invalidCommand"));
  }
  // An empty id is still an id: the command is dispatched and the reply repeats it.
  EXPECT_EQ(h.send(R"({"id":"","method":"nothing"})"), std::vector<Json>{failure("", "invalidCommand")});
}

// A null text counts as absent, and another key does not stand in for it. An insert needs both the
// text and the target, so the last two lines each leave out one of them.
TEST_F(DispatchTest, MethodsWithoutTheirRequiredTextAreInvalid) {
  const char* lines[] = {
      R"({"id":"r","method":"readings"})",
      R"({"id":"r","method":"readings","text":null})",
      R"({"id":"r","method":"readings","target":"ABC"})",
      R"({"id":"r","method":"insert","target":"ABC"})",
      R"({"id":"r","method":"insert","text":"hello"})",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(h.send(line), std::vector<Json>{failure("r", "invalidCommand")});
  }
  // The same method succeeds once it has its text, so the refusals above come from the missing
  // argument and not from the name.
  Json reply = replyTo(h.send(R"({"id":"r","method":"readings","text":"東京に行く"})"), "r");
  EXPECT_EQ(reply["result"], Json({{"readings", core::JapaneseReadings::readings("東京に行く").value()}}));
}

// "cancel" forgets the target, so its token no longer names anything.
TEST_F(DispatchTest, CancelAnswersWhetherOrNotSomethingIsCaptured) {
  EXPECT_EQ(h.send(R"({"id":"x","method":"cancel"})"), std::vector<Json>{emptySuccess("x")});
  h.focusedField();
  std::string token = h.captureToken();
  EXPECT_EQ(h.send(R"({"id":"x","method":"cancel"})"), std::vector<Json>{emptySuccess("x")});
  EXPECT_FALSE(h.target());
  EXPECT_EQ(replyTo(h.sendJson({{"id", "s"}, {"method", "screen"}, {"target", token}}), "s")["error"],
            "screenUnavailable");
}

// The settings "configure" stores, as a fresh session shows them after
// these configure commands: a capture hands over the selected text, an
// insert refuses a caret that moved, a paste hides the text from clipboard
// history.
struct Settings {
  bool selectToEdit = false;
  bool stopOnCaretMove = false;
  // False is only where the struct starts. A fresh session shows true here, so the expected
  // defaults read {false, false, true} in the order of these fields.
  bool avoidClipboardHistory = false;
  friend bool operator==(const Settings&, const Settings&) = default;
  // Lets a failed comparison name the three settings in its message.
  friend std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << "selectToEdit " << s.selectToEdit << ", stopOnCaretMove " << s.stopOnCaretMove
               << ", avoidClipboardHistory " << s.avoidClipboardHistory;
  }
};

// Reads the settings from behaviour: three probes, one for each setting, each with its own
// scenario and the same configure commands, so that a capture or insert of one probe cannot
// disturb the next. The probes assign their results one by one.
Settings appliedSettings(const std::vector<Json>& configures) {
  auto configured = [&](InsertionScenario& s) {
    sim::SimTextField& field = s.prepare(u"hello world!", 5);
    // Each command is copied on purpose: the move uses up only the copy, and the list is needed
    // again by the other two probes.
    for (Json settings : configures) s.configure(std::move(settings));
    return &field;
  };
  Settings applied;
  {
    InsertionScenario s;
    // Selects "hello", because a capture leaves the key out for an empty selection even with
    // selectToEdit on.
    configured(s)->selection = {0, 5};
    applied.selectToEdit = replyTo(s.h.send(R"({"id":"c","method":"capture"})"), "c")["result"].contains("selectedText");
  }
  {
    InsertionScenario s;
    sim::SimTextField* field = configured(s);
    s.capture();
    // The caret moves only after the capture, so the insert finds another selection than the one
    // recorded. The setting counts as on only when that very check is what refuses the insert.
    field->selection = {9, 0};
    applied.stopOnCaretMove = InsertionScenario::check(s.inserted(u"X")) == "selection";
  }
  {
    InsertionScenario s;
    // The field does not take the paste: the clipboard stays borrowed.
    configured(s)->ignoresInput = true;
    s.capture();
    s.insert(u"X");
    const auto& items = s.h.desk.pasteboard.items();
    EXPECT_EQ(s.h.desk.pasteboard.string(), "X") << "the paste is under way";
    // The marker is one more entry beside the text in the first pasteboard item. The test for an
    // empty list has to come first, since front() needs an item.
    applied.avoidClipboardHistory =
        !items.empty() && std::ranges::any_of(items.front().entries, [](const auto& entry) {
          return entry.first == sim::SimPasteboard::transientType;
        });
  }
  return applied;
}

// All three shortcuts and escapeCancels are sent with the values a fresh session holds, so nothing
// changes for them and the target survives. Only selectToEdit is new, and the capture at the end
// shows it: the selection {0, 4} of "hello" is "hell".
TEST_F(DispatchTest, ConfigureWithTheStoredShortcutsOnlyStoresTheSettings) {
  sim::SimTextField& field = h.focusedField();
  std::string token = h.captureToken();
  auto lines = configure({{"holdShortcut", "Fn"},
                          {"handsfreeShortcut", "Fn+Space"},
                          {"pasteShortcut", "Command+Control+V"},
                          {"escapeCancels", true},
                          {"selectToEdit", true}});
  EXPECT_EQ(lines, std::vector<Json>{emptySuccess("cf")}) << "no cancel event";
  EXPECT_EQ(h.heldToken(), token);
  field.setValue(u"hello");
  field.selection = {0, 4};
  EXPECT_EQ(replyTo(h.send(R"({"id":"c","method":"capture"})"), "c")["result"]["selectedText"], "hell");
}

// A configure that carries the stored shortcuts cancels nothing: a target
// that stays shows what was stored.
TEST_F(DispatchTest, ChangedShortcutsCancelACapturedTargetBeforeTheReply) {
  h.focusedField();
  h.captureToken();
  EXPECT_EQ(configure({{"holdShortcut", "Control+Option"}}), (std::vector<Json>{shortcutCancel, emptySuccess("cf")}));
  EXPECT_FALSE(h.target());

  // The change above dropped the first target, so a new one is needed to see whether the next
  // configure leaves it alone.
  std::string token = h.captureToken();
  EXPECT_EQ(configure({{"holdShortcut", "Control+Option"}, {"handsfreeShortcut", "Fn+Space"}}),
            std::vector<Json>{emptySuccess("cf")})
      << "absent keys keep the stored values";
  EXPECT_EQ(h.heldToken(), token);

  // Nothing captured: nothing to cancel.
  h.send(R"({"id":"x","method":"cancel"})");
  // This changes escapeCancels while no target is held, so only the reply is written.
  EXPECT_EQ(configure({{"escapeCancels", false}}), std::vector<Json>{emptySuccess("cf")});
  token = h.captureToken();
  // The same values once more, now with a target held. It stays, so the change made without a
  // target was stored as well.
  EXPECT_EQ(configure({{"escapeCancels", false}, {"holdShortcut", "Control+Option"}}),
            std::vector<Json>{emptySuccess("cf")});
  EXPECT_EQ(h.heldToken(), token);
}

TEST_F(DispatchTest, AnInvalidShortcutAppliesNothing) {
  h.focusedField();
  std::string token = h.captureToken();
  const char* invalid[] = {"Shift+Shift", "Control+LeftControl", "", "Fn+", "Space", "fn"};
  for (const char* text : invalid) {
    SCOPED_TRACE(text);
    // Each of the other settings is the opposite of its default, so any one that slipped through
    // before the refusal would show. The paste shortcut is valid by itself and must not be stored
    // either.
    const Json settings = {{"holdShortcut", text},
                           {"pasteShortcut", "Control+V"},
                           {"stopOnCaretMove", true},
                           {"selectToEdit", true},
                           {"avoidClipboardHistory", false}};
    EXPECT_EQ(configure(settings), std::vector<Json>{failure("cf", "invalidShortcut")});
    EXPECT_EQ(h.heldToken(), token);
    // Had Control+V been stored, going back to the default would be a change: it would write a
    // cancel event and drop the target.
    EXPECT_EQ(configure({{"holdShortcut", "Fn"}, {"pasteShortcut", "Command+Control+V"}}),
              std::vector<Json>{emptySuccess("cf")})
        << "the stored shortcuts are still the defaults";
    EXPECT_EQ(h.heldToken(), token);
    EXPECT_EQ(appliedSettings({settings}), (Settings{false, false, true}));
  }
}

TEST_F(DispatchTest, ConfigureStoresOnlyTheSettingsItCarries) {
  const Json all = {{"stopOnCaretMove", true}, {"selectToEdit", true}, {"avoidClipboardHistory", false}};
  EXPECT_EQ(appliedSettings({}), (Settings{false, false, true})) << "the defaults";
  EXPECT_EQ(appliedSettings({all}), (Settings{true, true, false}));
  // The second command turns selectToEdit off again. The null leaves stopOnCaretMove at true, and
  // avoidClipboardHistory, not mentioned, stays false.
  EXPECT_EQ(appliedSettings({all, {{"selectToEdit", false}, {"stopOnCaretMove", nullptr}}}), (Settings{false, true, false}))
      << "null counts as absent";
}

TEST_F(DispatchTest, StatusReportsThePermissionsWithoutPrompting) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "refused");
    SessionHarness t;
    t.desk.permissions.trusted = t.desk.permissions.screen = t.desk.keyboard.listenAllowed = allowed;
    const std::pair<const char*, bool> asks[] = {
        {R"({"id":"s","method":"status"})", true},
        {R"({"id":"s","method":"status","checkAccessibility":null})", true},
        {R"({"id":"s","method":"status","checkAccessibility":true})", true},
        {R"({"id":"s","method":"status","checkAccessibility":false})", false},
    };
    // The whole result is compared, so with checkAccessibility false the accessibility key has to
    // be missing, not merely false. An absent or null key asks for it just as true does.
    for (auto [line, withAccessibility] : asks) {
      SCOPED_TRACE(line);
      Json expected = {{"shortcutListening", false}, {"inputMonitoring", allowed}, {"screen", allowed}};
      if (withAccessibility) expected["accessibility"] = allowed;
      EXPECT_EQ(replyTo(t.send(line), "s")["result"], expected);
    }
    // Counted after all four questions, so none of them may have prompted, not even with the
    // permissions refused.
    EXPECT_EQ(t.desk.permissions.accessibilityPrompts, 0);
    EXPECT_EQ(t.desk.permissions.screenPrompts, 0);
  }
}

TEST_F(DispatchTest, StatusListensOnlyWhileTheTapIsEnabled) {
  auto listening = [&] {
    return replyTo(h.send(R"({"id":"s","method":"status"})"), "s")["result"]["shortcutListening"];
  };
  // A tap that cannot be made gives an error reply, and the status must not claim to listen after
  // it.
  h.desk.keyboard.tapsFail = true;
  EXPECT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l"), failure("l", "eventTapUnavailable"));
  EXPECT_EQ(listening(), false);
  h.desk.keyboard.tapsFail = false;
  h.send(R"({"id":"l","method":"listen"})");
  EXPECT_EQ(listening(), true);
  // Set before the tap is lost, so that enabling it again fails and the loss lasts until the
  // status is asked for.
  h.desk.keyboard.tapsStayDisabled = true;
  h.desk.keyboard.loseTap();
  h.loop.runUntilIdle();
  h.written();
  EXPECT_EQ(listening(), false);
  h.desk.keyboard.tapsStayDisabled = false;
  h.send(R"({"id":"l","method":"listen"})");
  EXPECT_EQ(listening(), true) << "listen enables it again";
}

TEST_F(DispatchTest, PermissionRequestsPromptAndAnswerWhatTheSystemSays) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    // A new session for each round keeps the counts at zero before the requests, so 1 means
    // exactly one prompt by this request. The prompt is expected also when the permission is
    // already there.
    SessionHarness t;
    t.desk.permissions.trusted = t.desk.permissions.screen = allowed;
    EXPECT_EQ(replyTo(t.send(R"({"id":"a","method":"accessibilityPermission"})"), "a")["result"],
              Json({{"accessibility", allowed}}));
    EXPECT_EQ(t.desk.permissions.accessibilityPrompts, 1);
    EXPECT_EQ(replyTo(t.send(R"({"id":"p","method":"screenPermission"})"), "p")["result"], Json({{"screen", allowed}}));
    EXPECT_EQ(t.desk.permissions.screenPrompts, 1);
    EXPECT_EQ(t.send(R"({"id":"o","method":"loginSettings"})"), std::vector<Json>{emptySuccess("o")});
    EXPECT_EQ(t.desk.permissions.loginSettingsOpened, 1);
  }
}

// The raw lines: compact, keys in byte order at every level.
TEST_F(DispatchTest, RepliesGoOutWithSortedKeys) {
  h.focusedField();
  native::CommandDecoder decoder;
  using Lines = std::vector<std::string>;
  // Hands over the text as written, since parsing it would hide the key order and the spacing. The
  // line has to be a valid command, because the decoded value is used unchecked. The loop is not
  // run, so the lines have to be written while the command is handled.
  auto raw = [&](std::string_view line) {
    h.session.handle(*decoder.decode(line));
    return h.output.take();
  };
  // The method comes before the id in this command, yet the reply has its own sorted order.
  EXPECT_EQ(raw(R"({"method":"Status","id":"1"})"), Lines{R"({"error":"invalidCommand","id":"1","ok":false})"});
  EXPECT_EQ(raw(R"({"id":"2","method":"status"})"),
            Lines{R"({"id":"2","ok":true,"result":)"
                  R"({"accessibility":true,"inputMonitoring":true,"screen":true,"shortcutListening":false}})"});
  Lines captured = raw(R"({"id":"3","method":"capture"})");
  // Has to come before the comparison, which dereferences the token to build the expected line.
  ASSERT_TRUE(h.heldToken());
  EXPECT_EQ(captured, Lines{R"({"id":"3","ok":true,"result":{"app":"com.example.Notes","pid":100,"target":")" +
                            *h.heldToken() + R"("}})"});
  // The target captured above is still held, so the changed shortcut writes the cancel event first
  // and the reply after it.
  EXPECT_EQ(raw(R"({"id":"4","method":"configure","holdShortcut":"Control+Option"})"),
            (Lines{R"({"event":"cancel","reason":"shortcut"})", R"({"id":"4","ok":true,"result":{}})"}));
}

}  // namespace
