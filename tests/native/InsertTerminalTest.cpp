// A terminal's input line cannot be read back: the text is pasted through
// the Paste menu item only, and the paste is acknowledged after 0.2 s rather
// than proven; the clipboard comes back with the acknowledgement.

#include <gtest/gtest.h>

#include <functional>

#include "native/InsertionScenario.h"

namespace {

using nativetest::append;
using nativetest::Json;
using nativetest::replyTo;

// Drives the insert command against a simulated terminal in virtual time, so a test can stop just
// before or after a deadline. Each test builds the field, gives the application a Paste item and
// only then captures, because insert presents the token that capture stored. Between them the
// tests cover a paste refused before it starts, refused by the menu, cancelled or challenged
// during the wait, and acknowledged.
class InsertTerminalTest : public nativetest::InsertionTest {
 protected:
  sim::SimTextField& terminal() {
    sim::SimTextField& field = prepare(u"$ ", 2, u"AXTextArea", 100, {"com.example.Terminal"});
    field.subrole = u"AXTerminalTextArea";
    return field;
  }
};

TEST_F(InsertTerminalTest, IsPastedByMenuAndAcknowledgedAfterAFifthOfASecond) {
  sim::SimTextField& field = terminal();
  app().addPasteMenu();
  capture();
  std::vector<Json> lines = insert(u"ls -la");
  EXPECT_EQ(field.value, u"$ ls -la");
  // 0.19 s is just short of the 0.2 s wait; the 0.02 s added below makes 0.21 s, so the two steps
  // bracket the acknowledgement.
  append(lines, h.advance(0.19));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(h.desk.pasteboard.string(), "ls -la") << "held until the acknowledgement";

  Json reply = replyTo(h.advance(0.02), "i");
  EXPECT_EQ(reply, (Json{{"id", "i"}, {"ok", true}, {"result", {{"verification", "pasteDispatched"}}}}));
  EXPECT_TRUE(h.desk.keyboard.posted.empty());
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
  EXPECT_FALSE(h.heldToken());
}

TEST_F(InsertTerminalTest, WithSubmitIsRefusedBeforeAnythingIsPasted) {
  sim::SimTextField& field = terminal();
  app().addPasteMenu();
  capture();
  Json reply = replyTo(insert(u"ls", {{"submit", true}}), "i");
  EXPECT_EQ(reply["error"], "unsupportedInput");
  EXPECT_EQ(check(reply), "terminalSubmit");
  expectUntouched(field, u"$ ");
  // Counted separately because expectUntouched looks only at the value, the posted keys and the
  // clipboard.
  EXPECT_EQ(field.returns, 0);
}

TEST_F(InsertTerminalTest, WithoutAnAcceptedMenuPressIsRefusedAndTheClipboardPutBack) {
  sim::SimTextField& field = terminal();
  // A Paste item that refuses the press; no chord is posted instead.
  app().addPasteMenu().onPress([] { return platform::kAXErrorFailure; });
  capture();
  Json reply = replyTo(insert(u"ls"), "i");
  EXPECT_EQ(reply["error"], "unsupportedInput");
  EXPECT_EQ(check(reply), "other");
  EXPECT_FALSE(h.clipboardBorrowed());
  expectUntouched(field, u"$ ");
}

TEST_F(InsertTerminalTest, ACancelDuringTheWaitEndsReleasedWithoutObservation) {
  sim::SimTextField& field = terminal();
  app().addPasteMenu();
  capture();
  std::vector<Json> lines = insert(u"ls");
  append(lines, h.advance(0.1));
  EXPECT_EQ(cancel()["ok"], true);
  expectUserClipboard();
  // 0.1 s and 0.11 s together pass the 0.2 s mark, so a wait that outlived the cancel would have
  // acknowledged by now.
  append(lines, h.advance(0.11));
  Json reply = replyTo(lines, "i");
  EXPECT_EQ(reply["error"], "targetChanged");
  EXPECT_EQ(reply["detail"]["check"], "released");
  EXPECT_FALSE(reply["detail"].contains("valueReadable"));
  EXPECT_FALSE(reply["detail"].contains("waitedMs"));
  EXPECT_EQ(field.value, u"$ ls");
  expectUserClipboard();
}

TEST_F(InsertTerminalTest, ASecondPasteDuringTheWaitIsBusyAndLeavesTheFirstAlone) {
  sim::SimTextField& field = terminal();
  app().addPasteMenu();
  // The terminal takes the first paste only after the acknowledgement.
  field.deliver = [&](std::function<void()> apply) { h.loop.schedule(0.25, std::move(apply)); };
  capture();
  std::vector<Json> lines = insert(u"ls");
  append(lines, h.advance(0.05));
  // Its own id keeps this refusal apart from the first paste's reply, which is still outstanding.
  Json busy = replyTo(insert(u"pwd", nativetest::Json::object(), "busy"), "busy");
  EXPECT_EQ(busy["error"], "targetChanged");
  EXPECT_EQ(check(busy), "pasteBusy");
  EXPECT_EQ(h.desk.pasteboard.string(), "ls");
  // Brings the total to 0.30 s, past the acknowledgement at 0.2 s and the delivery at 0.25 s. The
  // terminal still receives ls although the user's clipboard is back by then.
  append(lines, h.advance(0.25));
  EXPECT_EQ(replyTo(lines, "i")["result"]["verification"], "pasteDispatched");
  EXPECT_EQ(field.value, u"$ ls");
  expectUserClipboard();
}

}  // namespace
