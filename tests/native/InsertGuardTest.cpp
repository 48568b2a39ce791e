// The tests an insertion passes before anything is delivered, and the
// failure reply when one refuses: the token, the focus, the field's value,
// the text itself, what was captured, and the context the dispatcher adds.
// A refusal delivers nothing and leaves the target captured.

#include <gtest/gtest.h>

#include "native/InsertionScenario.h"

namespace {

using platform::Attribute;
using nativetest::googleChrome;
using nativetest::afterNextRead;
using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::keys;
using nativetest::replyTo;
using nativetest::Text;
using Keys = std::set<std::string>;

// Sets up a simulated text field, captures it as the target, disturbs something and checks the
// reply to an insert. The order matters: a failure installed before the capture tests what the
// capture could record, one installed after it tests what the insertion finds when it looks again.
// The refusals are told apart by detail.check, and the held token, the field and the clipboard
// show that a refused insert used nothing up. The key set here is the detail of a refusal whose
// guard adds nothing of its own to the common context.
const Keys contextKeys = {"check", "app", "role", "targetGone", "targetAXError", "treeChanged"};

class InsertGuardTest : public nativetest::InsertionTest {};

// The reply is compared as a whole, so one extra context key such as targetGone would fail the
// test. For a token that is no longer held, the reply carries the app "unknown" and an empty role
// instead of those of the captured field.
TEST_F(InsertGuardTest, AnEarlierTokenIsRefusedWithoutContextAndTheNewerCaptureStays) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  std::string stale = token;
  capture();
  Json reply = replyTo(insert(u" world", {{"target", stale}}), "i");
  EXPECT_EQ(reply, (Json{{"id", "i"},
                         {"ok", false},
                         {"error", "targetChanged"},
                         {"detail", {{"check", "focus"}, {"app", "unknown"}, {"role", ""}}}}));
  EXPECT_EQ(h.heldToken(), token);
  expectUntouched(field, u"hello");
  // The same words under the newer token must go in, which shows that the refused request did not
  // use up or damage the current capture.
  EXPECT_EQ(inserted(u" world")["result"]["verification"], "valueVerified");
}

// What has the focus when the insert arrives; the captured field's caret is at 2.
TEST(InsertGuardFocus, AnotherFocusIsNamedByHowItDiffers) {
  // The expected check shows which difference is reported when several exist at once: a different
  // caret wins over a different element, and a different process wins over a different element
  // when the carets agree.
  struct Case {
    const char* name;
    std::function<void(InsertionScenario&)> moveFocus;
    const char* check;
  } cases[] = {
      {"nothing focused", [](InsertionScenario& s) { s.app().clearFocus(); }, "focus"},
      {"no application in front", [](InsertionScenario& s) { s.h.desk.workspace.deactivateAll(); }, "focus"},
      {"another field with the same caret",
       [](InsertionScenario& s) {
         // Setting a value leaves the caret at its end, so "ab" puts it at 2, just like the
         // captured field. Process and caret agree, and what remains to tell the fields apart is
         // the element itself.
         sim::SimTextField& other = s.window().addTextField();
         other.setValue(u"ab");
         s.app().focus(other);
       },
       "element"},
      {"another application's field with the same caret",
       [](InsertionScenario& s) {
         // The caret is at 2 again, but this field belongs to process 300, so the process is named
         // rather than the element.
         sim::SimTextField& other = s.h.focusedField(u"AXTextField", 300, {"com.example.Mail"});
         other.setValue(u"ab");
       },
       "pid"},
      {"another field elsewhere",
       [](InsertionScenario& s) {
         // "abcdef" leaves the caret at 6 against the captured 2. The element differs too, yet the
         // selection is what the reply must name.
         sim::SimTextField& other = s.window().addTextField();
         other.setValue(u"abcdef");
         s.app().focus(other);
       },
       "selection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"ab", 2);
    s.capture();
    c.moveFocus(s);
    Json reply = replyTo(s.insert(u"c"), "i");
    EXPECT_EQ(reply["error"], "targetChanged");
    EXPECT_EQ(reply["detail"]["check"], c.check);
    EXPECT_EQ(reply["detail"]["app"], "com.example.Notes");
    EXPECT_EQ(reply["detail"]["role"], "AXTextField");
    // The exact key set is required for the focus check alone, because other checks can add
    // details, as the selection check does with selectionStatus for a vanished target.
    if (std::string(c.check) == "focus") {
      EXPECT_EQ(keys(reply["detail"]), contextKeys);
    }
    EXPECT_EQ(s.h.heldToken(), s.token);
    s.expectUntouched(field, u"ab");
  }
}

// The caret moves from 5 to 11 within the same element, which does not count as a changed
// selection here. The refusal comes from comparing the field's text with the captured "hello".
TEST_F(InsertGuardTest, TheUserTypingAfterTheCaptureIsRefusedByValue) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  field.setValue(u"hello there");  // the caret follows the typing, which is allowed
  Json reply = replyTo(insert(u" world"), "i");
  EXPECT_EQ(reply["error"], "targetChanged");
  EXPECT_EQ(keys(reply["detail"]), contextKeys);
  EXPECT_EQ(check(reply), "value");
  expectUntouched(field, u"hello there");
}

// A BMP text of n units, with an astral character (two units) at the end when asked.
Text textOf(std::size_t units, bool astralEnd) {
  // The astral character takes two code units, so textOf(100000, true) is 99998 letters plus one
  // pair. With astralEnd, units must be at least 2, or the unsigned subtraction wraps around.
  Text text(astralEnd ? units - 2 : units, u'a');
  if (astralEnd) text += u"\U0001F600";
  return text;
}

// The limit counts UTF-16 code units, not characters: 100001 units ending in an astral character
// are 99999 letters and one more character, 100000 characters in all, and are still refused.
TEST(InsertGuardText, IsRefusedWhenEmptyOrLongerThanOneHundredThousandCodeUnits) {
  struct Case {
    const char* name;
    Text text;
    const char* error;
  } cases[] = {
      {"empty", u"", "emptyText"},
      {"100000 units", textOf(100000, false), nullptr},
      {"100000 units ending in an astral character", textOf(100000, true), nullptr},
      {"100001 units", textOf(100001, false), "textTooLarge"},
      {"100001 units ending in an astral character", textOf(100001, true), "textTooLarge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"", 0);
    s.capture();
    Json reply = s.inserted(c.text);
    // A null error marks a text that must be accepted. It has to arrive whole, which covers the
    // longest allowed length through delivery and verification as well as the guard.
    if (c.error == nullptr) {
      EXPECT_EQ(reply["result"]["verification"], "valueVerified");
      EXPECT_EQ(field.value, c.text);
      s.expectUserClipboard();
      continue;
    }
    EXPECT_EQ(reply["error"], c.error);
    EXPECT_EQ(reply["detail"], (Json{{"check", "other"},
                                     {"app", "com.example.Notes"},
                                     {"role", "AXTextField"},
                                     {"targetGone", false},
                                     {"targetAXError", 0},
                                     {"treeChanged", false}}));
    EXPECT_EQ(s.h.heldToken(), s.token);
    s.expectUntouched(field, u"");
  }
}

// What could not be read at capture; "hello" with the caret at 5 otherwise.
TEST(InsertGuardCaptured, AnInsertionNeedsTheCapturedValueAndRangeAndASubmitNeedsBoth) {
  struct Case {
    const char* name;
    Attribute unreadable;
    bool submit;
    const char* check;
  } cases[] = {
      {"no value", Attribute::value, false, "noValue"},
      {"no value, submit", Attribute::value, true, "submitUnverifiable"},
      {"no range", Attribute::selectedTextRange, false, "noRange"},
      {"no range, submit", Attribute::selectedTextRange, true, "submitUnverifiable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello", 5);
    // The read fails from before the capture on, so the capture goes through without that
    // attribute and it is the insertion that refuses.
    field.node().fail(c.unreadable, platform::kAXErrorCannotComplete);
    s.capture();
    Json reply = s.inserted(u"!", {{"submit", c.submit}});
    EXPECT_EQ(reply["error"], "unsupportedInput");
    EXPECT_EQ(reply["detail"]["check"], c.check);
    s.expectUntouched(field, u"hello");
    // A submit that cannot be verified must not press Return either, since that could send a text
    // the user did not finish.
    EXPECT_EQ(field.returns, 0);
  }
}

// The captured element's role, read again when the insert arrives, tells
// whether it is gone; the insert then fails because the user typed.
TEST(InsertGuardContext, ReportsTheRoleReadOfTheTargetAsItWasBeforeTheInsertion) {
  // An error on the role read does not by itself mean the target is gone: kAXErrorCannotComplete
  // is passed on as targetAXError with targetGone false, while kAXErrorInvalidUIElement sets both.
  struct Case {
    platform::AXError roleRead;
    bool gone;
  } cases[] = {{platform::kAXErrorSuccess, false},
               {platform::kAXErrorCannotComplete, false},
               {platform::kAXErrorInvalidUIElement, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roleRead);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello", 5);
    s.capture();
    // The failure is installed after the capture, so the role recorded then is still known. That
    // is why the detail can name AXTextField even where the new role read fails.
    if (c.roleRead != platform::kAXErrorSuccess) field.node().fail(Attribute::role, c.roleRead);
    field.setValue(u"hello there");
    Json detail = replyTo(s.insert(u" world"), "i")["detail"];
    EXPECT_EQ(detail["check"], "value");
    EXPECT_EQ(detail["targetGone"], c.gone);
    EXPECT_EQ(detail["targetAXError"], c.roleRead);
    EXPECT_EQ(detail["role"], "AXTextField");
  }
}

TEST_F(InsertGuardTest, AVanishedTargetIsReportedGoneWithItsErrorCode) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  field.node().vanish();
  Json reply = replyTo(insert(u" world"), "i");
  EXPECT_EQ(reply["error"], "targetChanged");
  Json detail = reply["detail"];
  // A vanished element has no readable range, so the guard for the selection refuses before the
  // value is compared. The status and error code below say that the range was unavailable, not
  // that it moved.
  EXPECT_EQ(detail["check"], "selection");
  EXPECT_EQ(detail["targetGone"], true);
  EXPECT_EQ(detail["targetAXError"], platform::kAXErrorInvalidUIElement);
  EXPECT_EQ(detail["treeChanged"], false);
  EXPECT_EQ(detail["role"], "AXTextField") << "the role captured with the destination";
  EXPECT_EQ(detail["selectionStatus"], "unavailable");
  EXPECT_EQ(detail["selectionAXError"], platform::kAXErrorInvalidUIElement);
  EXPECT_FALSE(detail.contains("samePID")) << "the pid of a vanished element cannot be read";
  EXPECT_FALSE(detail.contains("currentSelectionLocation"));
  expectUserClipboard();
}

TEST_F(InsertGuardTest, ATreeSwitchedOnAgainAfterTheCaptureIsReported) {
  sim::SimTextField& field = prepare(u"hello", 5, u"AXTextField", 200, googleChrome);
  app(200).enhancedUserInterface = false;
  ASSERT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l")["ok"], true);
  capture();
  app(200).enhancedUserInterface = false;  // the browser dropped its tree; coming back to the front switches it on
  h.desk.activate(200);
  // The activation has to be handled before the insert is sent, otherwise the tree would not yet
  // have been switched on again when the reply's context is put together.
  h.loop.runUntilIdle();
  // The typing is there to provoke a refusal: treeChanged is looked up in the detail of a failure
  // reply.
  field.setValue(u"hello there");
  Json reply = replyTo(insert(u" world"), "i");
  EXPECT_EQ(check(reply), "value");
  EXPECT_EQ(reply["detail"]["treeChanged"], true);
  EXPECT_EQ(reply["detail"]["app"], "com.google.Chrome");
}

// The field's value changes right after the first read of the insertion
// (the earlier delivery of the same words landing, or the user typing): when
// it then already holds what the insertion would make of it, nothing is
// delivered; a submit presses Return once.
TEST(InsertAlreadyInserted, NothingIsDeliveredAndASubmitPressesReturnOnce) {
  struct Case {
    const char* name;
    std::function<void(sim::SimTextField&)> late;
    bool submit;
    const char* refusal;  // null: taken as already inserted
  } cases[] = {
      {"the words landed", [](sim::SimTextField& f) { f.setValue(u"hello world"); }, false, nullptr},
      {"the words landed, submit", [](sim::SimTextField& f) { f.setValue(u"hello world"); }, true, nullptr},
      {"the user typed", [](sim::SimTextField& f) { f.setValue(u"hello!"); }, false, "value"},
      {"the value became unreadable", [](sim::SimTextField& f) { f.node().fail(Attribute::value, -25204); }, false,
       "value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello", 5);
    s.capture();
    // Installed after the capture so that the capture's own read does not set it off. The
    // insertion's first read still sees "hello" and matches the capture; a later read before
    // delivery sees the changed value.
    afterNextRead(field, [&] { c.late(field); });
    // The change count exposes a borrowing that has already been undone, which the clipboard's
    // final content alone could not show.
    std::int64_t changes = s.h.desk.pasteboard.changeCount();
    Json reply = replyTo(s.insert(u" world", {{"submit", c.submit}}), "i");
    EXPECT_EQ(s.h.desk.pasteboard.changeCount(), changes) << "the clipboard was not borrowed";
    s.expectUserClipboard();
    if (c.refusal != nullptr) {
      EXPECT_EQ(InsertionScenario::check(reply), c.refusal);
      EXPECT_TRUE(s.h.desk.keyboard.posted.empty());
      continue;
    }
    EXPECT_EQ(reply["result"]["verification"], "valueVerified") << "answered at once";
    EXPECT_EQ(field.value, u"hello world");
    EXPECT_EQ(field.returns, c.submit ? 1 : 0);
    // One press of Return is posted as two events, key down and key up. A pasted chord would add
    // two more.
    EXPECT_EQ(s.h.desk.keyboard.posted.size(), c.submit ? 2u : 0u) << "no paste, at most the Return";
    EXPECT_FALSE(s.h.heldToken());
  }
}

// Here the change comes before the insertion's first read, so that read already differs from the
// captured "hello". Matching the expected result does not rescue it: the value counts as already
// inserted when the first read agreed with the capture and the text turned up afterwards.
TEST_F(InsertGuardTest, AFieldThatAlreadyChangedAtTheFirstReadIsRefusedEvenWhenItHoldsTheExpectedValue) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  field.setValue(u"hello world");
  Json reply = replyTo(insert(u" world"), "i");
  EXPECT_EQ(check(reply), "value");
  expectUntouched(field, u"hello world");
}

}  // namespace
