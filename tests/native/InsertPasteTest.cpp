// Inserting into a native field by a borrowed clipboard, and the verification
// that follows: how the paste is triggered, when the field's value counts as
// proof, how long it is watched, and that the user's clipboard comes back
// whatever the outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "native/InsertionScenario.h"

namespace {

using platform::Attribute;
using platform::RangeAttribute;

using nativetest::append;
using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::keys;
using nativetest::onFirstInput;
using nativetest::replyTo;
using nativetest::Text;

// Sends inserts to a simulated field and follows the paste, the checks of the field's value and
// the return of the clipboard. Time is simulated: insert returns the replies written at once, and
// advance moves the clock and returns those written meanwhile, so an empty result means the
// verification is still open. Where timing is not the subject, inserted waits for the outcome
// itself. The borrowed clipboard, the held token and the pending timers are the shared state, and
// the tests check that an insertion gives up its own part of it without disturbing a newer one.
class InsertPasteTest : public nativetest::InsertionTest {};

TEST_F(InsertPasteTest, TheMenuPasteIsProvenByTheReadRightAfterItWithTheCaretItLeft) {
  sim::SimTextField& field = prepare(u"hello", 5);
  app().addPasteMenu();
  capture();
  // The clock is not advanced before the reply is looked up, so the answer must come from the read
  // made directly after the paste.
  std::vector<Json> lines = insert(u" world");
  EXPECT_EQ(field.value, u"hello world");
  // The caret after "hello world": 11 characters of 8 points from x 70; mid-line at y 100 + 3 + 9.
  Json point = {{"x", 70 + 8 * 11}, {"y", 112}};
  EXPECT_EQ(replyTo(lines, "i"), (Json{{"id", "i"}, {"ok", true},
                                       {"result", {{"verification", "valueVerified"}, {"insertionPoint", point}}}}));
  EXPECT_TRUE(h.desk.keyboard.posted.empty()) << "the menu item did the paste";
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
  EXPECT_FALSE(h.heldToken()) << "a proven insertion releases the target";
  // The token used here was given up with the proven insertion, so a second insert under it is
  // refused with the focus check, the same one an outdated token gets.
  EXPECT_EQ(check(replyTo(insert(u"again", Json::object(), "j"), "j")), "focus");
}

// The caret is at 0, so the text must land in front of "hello". No paste menu is added, which
// leaves the keyboard as the way to trigger the paste.
TEST_F(InsertPasteTest, WithoutAPasteMenuTheChordGoesToTheTargetProcessOnly) {
  sim::SimTextField& field = prepare(u"hello", 0);
  capture();
  Json reply = inserted(u"well, ");
  EXPECT_EQ(reply["result"]["verification"], "valueVerified");
  EXPECT_TRUE(reply["result"].contains("insertionPoint"));
  EXPECT_EQ(field.value, u"well, hello");
  const auto& posted = h.desk.keyboard.posted;
  // The chord is a key down followed by a key up of V, both carrying the command flag and both
  // addressed to process 100 instead of being posted for whatever is in front.
  ASSERT_EQ(posted.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(posted[i].pid, 100);
    EXPECT_EQ(posted[i].event.keyCode, keys::code::v);
    EXPECT_EQ(posted[i].event.flags, keys::flag::anyCommand);
  }
  EXPECT_TRUE(posted[0].event.down);
  EXPECT_FALSE(posted[1].event.down);
  expectUserClipboard();
}

// The insertion point is an extra: when it cannot be given, the insertion is still reported as
// verified and the key is left out of the result.
TEST(InsertPasteInsertionPoint, IsGivenOnlyWhileTheWrittenFieldHasTheFocusAndShowsItsCaret) {
  struct Case {
    const char* name;
    bool focusMoves;
    bool boundsReadable;
    bool point;
  } cases[] = {
      {"focus stays, bounds readable", false, true, true},
      {"focus moved to another field after the paste", true, true, false},
      {"no caret bounds", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"abc", 3);
    sim::SimTextField& other = s.window().addTextField();
    if (c.focusMoves) {
      // The paste is applied first and the focus moved in the same step, so the very first read
      // already finds the text proven but the focus in the other field.
      field.deliver = [&](std::function<void()> apply) {
        apply();
        s.app().focus(other);
      };
    }
    if (!c.boundsReadable) {
      // The value stays readable while the caret's bounds fail, which separates the proof of the
      // text from the lookup of the point.
      field.node().rangeReader(RangeAttribute::boundsForRange, [](base::Range) {
        return platform::AXResult{platform::kAXErrorFailure, std::nullopt};
      });
    }
    s.capture();
    Json reply = s.inserted(u"d");
    EXPECT_EQ(field.value, u"abcd");
    EXPECT_EQ(reply["result"]["verification"], "valueVerified");
    EXPECT_EQ(reply["result"].contains("insertionPoint"), c.point) << reply.dump();
    s.expectUserClipboard();
  }
}

// The field takes the paste `delay` seconds after it was sent; it is read
// at once and every 0.005 s until the first timed check at 0.1 s, then every
// 0.05 s up to 1.1 s. The early reads only prove: a refusal waits for the
// timed checks.
TEST(InsertVerificationTiming, TheFirstReadThatSeesTheTextAnswersAndNoneAfterTheTwentyFirstTimedCheck) {
  // A paste landing at 0.032 is missed by the read at 0.030 and seen at 0.035; one landing at 0.12
  // waits for the timed check at 0.15. The last timed check falls at 0.1 + 20 * 0.05 = 1.1 s, so a
  // paste at 1.08 is still proven and one at 1.12 comes too late.
  struct Case {
    double delay;
    double answeredAt;
    const char* outcome;
  } cases[] = {
      {0.0, 0.0, "valueVerified"},
      {0.032, 0.035, "valueVerified"},
      {0.097, 0.1, "valueVerified"},
      {0.12, 0.15, "valueVerified"},
      {0.61, 0.65, "valueVerified"},
      {1.08, 1.1, "valueVerified"},
      {1.12, 1.1, "pasteUnconfirmed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"x", 1);
    if (c.delay > 0) {
      field.deliver = [&](std::function<void()> apply) { s.h.loop.schedule(c.delay, std::move(apply)); };
    }
    s.capture();
    std::vector<Json> lines = s.insert(u"y");
    if (c.answeredAt > 0) {
      // The reply must fall within 0.002 s either side of the expected time. For 0.035 that means
      // silence up to 0.033 and an answer by 0.037, which rules out the neighbouring reads at
      // 0.030 and 0.040.
      append(lines, s.h.advance(c.answeredAt - 0.002));
      EXPECT_TRUE(lines.empty()) << Json(lines).dump();
      append(lines, s.h.advance(0.004));
    }
    Json reply = replyTo(lines, "i");
    std::string outcome = reply["ok"] == true ? reply["result"]["verification"] : reply["detail"]["check"];
    // The outcome is the verification on success and the failed check otherwise, so one column of
    // the table serves both kinds of reply.
    EXPECT_EQ(outcome, c.outcome);
    // A first timed check still due after an early proof does nothing.
    EXPECT_TRUE(s.h.advance(0.1).empty());
    // In the last case the late paste lands at 1.12, during the extra 0.1 s above. It must not
    // bring a second reply, and its own timer has run by now, so a timer still pending would
    // belong to the verification.
    EXPECT_EQ(s.h.loop.pendingTimers(), 0u) << "no check is left behind";
    s.expectUserClipboard();
  }
}

// The field's value once it has taken the paste; without submit several
// proofs are accepted, with submit only the exact value.
TEST(InsertVerificationProof, AcceptsTheTextElsewhereOrReSpacedOnlyWithoutSubmit) {
  struct Case {
    const char* name;
    Text shown;
    bool submit;
    bool proven;
  } cases[] = {
      {"exact", u"hello world caf\u00e9", false, true},
      {"exact, submit", u"hello world caf\u00e9", true, true},
      {"canonically equivalent, submit", u"hello world cafe\u0301", true, true},
      {"re-spaced", u"hello world  caf\u00e9", false, true},
      {"re-spaced, submit", u"hello world  caf\u00e9", true, false},
      {"elsewhere", u" caf\u00e9hello world", false, true},
      {"elsewhere, submit", u" caf\u00e9hello world", true, false},
      {"elsewhere and re-spaced", u"hello\ncaf\u00e9 world", false, true},
      {"another text", u"hello world cafe", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello world", 11);
    // The shown value stands in for the field's reaction to the paste, so the test can choose what
    // the verification reads, whatever was on the clipboard.
    onFirstInput(field, [&] { field.setValue(c.shown); });
    s.capture();
    Json reply = s.inserted(u" caf\u00e9", {{"submit", c.submit}});
    if (c.proven) {
      EXPECT_EQ(reply["result"]["verification"], "valueVerified");
    } else {
      EXPECT_EQ(reply["error"], "insertionFailed");
      EXPECT_EQ(reply["detail"]["check"], "pasteUnconfirmed");
    }
    // Return depends on the proof as well as on the request: a submit whose text was found moved
    // or re-spaced leaves the field unsent.
    EXPECT_EQ(field.returns, c.submit && c.proven ? 1 : 0);
    s.expectUserClipboard();
  }
}

// A web editor may update its model only after its value changed: Return
// waits for the first timed check however early the field shows the text.
TEST(InsertVerificationTiming, ReturnIsNeverPressedBeforeTheFirstTimedCheck) {
  // Both delays put the text into the field well before 0.1 s, one at the immediate read and one
  // among the early reads, where a plain insertion would already have been answered.
  for (double delay : {0.0, 0.03}) {
    SCOPED_TRACE(delay);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"x", 1);
    if (delay > 0) {
      field.deliver = [&](std::function<void()> apply) { s.h.loop.schedule(delay, std::move(apply)); };
    }
    auto returnsPressed = [&] {
      // Counting key downs alone makes one press count as one, although it posts two events.
      return std::ranges::count_if(s.h.desk.keyboard.posted, [](const auto& posted) {
        return posted.event.keyCode == keys::code::returnKey && posted.event.down;
      });
    };
    s.capture();
    std::vector<Json> lines = s.insert(u"y", {{"submit", true}});
    // At 0.095 s the text is in the field but neither reply nor Return may have come; the further
    // 0.01 s below passes the timed check at 0.1, which brings both.
    append(lines, s.h.advance(0.095));
    EXPECT_EQ(field.value, u"xy");
    EXPECT_TRUE(lines.empty()) << Json(lines).dump();
    EXPECT_EQ(returnsPressed(), 0);
    Json reply = replyTo(s.h.advance(0.01), "i");
    EXPECT_EQ(reply["result"]["verification"], "valueVerified");
    EXPECT_EQ(returnsPressed(), 1);
  }
}

TEST_F(InsertPasteTest, AFieldThatNeverShowsTheTextIsReportedAfterTwentyOneChecks) {
  sim::SimTextField& field = prepare(u"hello", 5);
  field.ignoresInput = true;
  capture();
  std::vector<Json> lines = insert(u" world");
  // 1.09 s lies after the check at 1.05 and before the last one at 1.1, so the earlier checks must
  // have stayed silent. The next 0.02 s takes in the last check.
  append(lines, h.advance(1.09));
  EXPECT_TRUE(lines.empty());
  Json reply = replyTo(h.advance(0.02), "i");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["error"], "insertionFailed");
  Json detail = reply["detail"];
  EXPECT_EQ(keys(detail), (std::set<std::string>{"check", "valueReadable", "valueChanged", "containsText",
                                                 "lengthDelta", "waitedMs", "app", "role", "targetGone",
                                                 "targetAXError", "treeChanged", "latePaste"}));
  EXPECT_EQ(detail["check"], "pasteUnconfirmed");
  EXPECT_EQ(detail["latePaste"], "dictatedText") << "the field never fetched the paste";
  EXPECT_EQ(detail["valueReadable"], true);
  EXPECT_EQ(detail["valueChanged"], false);
  EXPECT_EQ(detail["containsText"], false);
  // The difference is measured against the expected text, not the old one: "hello" has 5 units and
  // "hello world" 11, giving 5 - 11 = -6.
  EXPECT_EQ(detail["lengthDelta"], -6);
  EXPECT_GE(detail["waitedMs"].get<int>(), 1100);
  EXPECT_LT(detail["waitedMs"].get<int>(), 1150);
  EXPECT_EQ(detail["app"], "com.example.Notes");
  EXPECT_EQ(detail["role"], "AXTextField");
  EXPECT_EQ(detail["targetGone"], false);
  EXPECT_EQ(detail["targetAXError"], 0);
  EXPECT_EQ(detail["treeChanged"], false);
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
  EXPECT_FALSE(h.heldToken()) << "an unconfirmed paste releases the target";
}

// What the last read saw when the verification gave up on "hello" + " world".
TEST(InsertVerificationObservation, DescribesTheFinalRead) {
  // lengthDelta is the final length minus the expected 11: "hello wor" gives 9 - 11 = -2 and the
  // re-spaced text 12 - 11 = 1. An unreadable value counts as length 0, hence -11, the same as a
  // cleared field; readable and changed tell the two apart. The re-spaced case contains the text
  // and still fails, because submit asks for the exact value.
  struct Case {
    const char* name;
    std::function<void(sim::SimTextField&)> afterPaste;
    bool submit;
    bool readable, changed, contains;
    int lengthDelta;
  } cases[] = {
      {"the field dropped the paste", [](sim::SimTextField&) {}, false, true, false, false, -6},
      {"the field was cleared", [](sim::SimTextField& f) { f.setValue(u""); }, false, true, true, false, -11},
      {"only part arrived", [](sim::SimTextField& f) { f.setValue(u"hello wor"); }, false, true, true, false, -2},
      {"re-spaced, with submit", [](sim::SimTextField& f) { f.setValue(u"hello  world"); }, true, true, true, true, 1},
      {"the value became unreadable",
       [](sim::SimTextField& f) { f.node().fail(Attribute::value, platform::kAXErrorCannotComplete); }, false, false,
       false, false, -11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello", 5);
    onFirstInput(field, [&] { c.afterPaste(field); });
    s.capture();
    Json detail = s.inserted(u" world", {{"submit", c.submit}})["detail"];
    EXPECT_EQ(detail["check"], "pasteUnconfirmed");
    EXPECT_EQ(detail["valueReadable"], c.readable);
    EXPECT_EQ(detail["valueChanged"], c.changed);
    EXPECT_EQ(detail["containsText"], c.contains);
    EXPECT_EQ(detail["lengthDelta"], c.lengthDelta);
    EXPECT_EQ(field.returns, 0);
    s.expectUserClipboard();
  }
}

TEST_F(InsertPasteTest, AnotherApplicationsCopyDuringTheVerificationStaysOnTheClipboard) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  h.loop.schedule(0.05, [&] { h.desk.pasteboard.externalWriteString("copied meanwhile"); });
  Json reply = inserted(u" world");
  EXPECT_EQ(reply["result"]["verification"], "valueVerified");
  EXPECT_EQ(field.value, u"hello world");
  ASSERT_EQ(h.desk.pasteboard.items().size(), 1u);
  EXPECT_EQ(h.desk.pasteboard.string(), "copied meanwhile");
  EXPECT_EQ(h.desk.pasteboard.items().front().entries.size(), 1u);
  EXPECT_FALSE(h.clipboardBorrowed()) << "the borrowed clipboard is let go even though it was not put back";
}

// Cancelling splits the ending in two: the clipboard goes back within the cancel command, while
// the insertion's reply waits for its next timed check.
TEST_F(InsertPasteTest, CancelGivesTheClipboardBackAtOnceAndTheVerificationEndsReleased) {
  sim::SimTextField& field = prepare(u"hello", 5);
  field.ignoresInput = true;
  capture();
  EXPECT_TRUE(insert(u" world").empty());
  EXPECT_EQ(h.desk.pasteboard.string(), " world") << "borrowed while the verification runs";
  h.advance(0.05);

  EXPECT_EQ(cancel()["ok"], true);
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
  // 0.05 + 0.045 s is just short of the first timed check at 0.1. The early reads in between see
  // no text, but they may not refuse.
  EXPECT_TRUE(h.advance(0.045).empty()) << "the refusal waits for the first timed check";
  Json reply = replyTo(h.advance(0.01), "i");
  EXPECT_EQ(reply["error"], "insertionFailed");
  EXPECT_EQ(reply["detail"]["check"], "released");
  EXPECT_EQ(reply["detail"]["valueReadable"], true);
  EXPECT_EQ(reply["detail"]["valueChanged"], false);
  EXPECT_EQ(reply["detail"]["lengthDelta"], -6);
  EXPECT_TRUE(reply["detail"].contains("waitedMs"));
  // The released verification must stop at this check instead of running on to 1.1 s.
  EXPECT_EQ(h.loop.pendingTimers(), 0u);
  EXPECT_EQ(field.value, u"hello");
  expectUserClipboard();
}

TEST_F(InsertPasteTest, ANewCaptureDuringTheVerificationReleasesTheOldInsertionAndStaysIntact) {
  sim::SimTextField& field = prepare(u"hello", 5);
  field.ignoresInput = true;
  capture();
  std::string first = token;
  insert(u" world");
  // At 0.12 s the first timed check has passed and the next is due at 0.15, so the new capture
  // falls between two checks. The old insertion learns of it at 0.15, within the next 0.05 s.
  h.advance(0.12);
  field.ignoresInput = false;
  capture();
  Json reply = replyTo(h.advance(0.05), "i");
  EXPECT_EQ(reply["detail"]["check"], "released");
  EXPECT_EQ(h.heldToken(), token) << "the new capture is left alone";
  EXPECT_NE(token, first);
  // The new target has to be usable, not just held: this insert needs both the new token and a
  // clipboard that the old insertion has let go.
  EXPECT_EQ(inserted(u"!")["result"]["verification"], "valueVerified");
  EXPECT_EQ(field.value, u"hello!");
  expectUserClipboard();
}

// An insertion that ends after a newer one borrowed the clipboard must not
// let go of the newer one's: only the clipboard it borrowed itself.
TEST_F(InsertPasteTest, AReleasedVerificationLeavesANewerPastesClipboardBorrowed) {
  sim::SimTextField& field = prepare(u"hello", 5);
  field.ignoresInput = true;
  capture();
  std::vector<Json> lines = insert(u" world");
  // The old insertion's next check is due at 0.15 s. Cancelling, capturing and inserting at 0.12
  // lets the newer paste borrow the clipboard before the old verification has ended.
  append(lines, h.advance(0.12));
  cancel();
  capture();
  // The separate id keeps the two replies apart, since both end up in the same list of lines.
  append(lines, insert(u" there", Json::object(), "newer"));
  auto newer = h.session.paste().borrowed();
  ASSERT_TRUE(newer);
  append(lines, h.advance(0.05));
  EXPECT_EQ(replyTo(lines, "i")["detail"]["check"], "released");
  // Comparing with the borrowing noted above, rather than asking whether one exists, shows that
  // the old insertion's end at 0.15 s left the newer one's in place.
  EXPECT_EQ(h.session.paste().borrowed(), newer);
  EXPECT_EQ(h.desk.pasteboard.string(), " there");
  EXPECT_EQ(check(replyTo(insert(u"!", Json::object(), "busy"), "busy")), "pasteboardBusy");
  // The newer paste began at 0.12, so its last check is at 1.22 s. The clock goes from 0.17 to
  // 1.37 here, enough for it to give up and return the clipboard.
  append(lines, h.advance(1.2));
  EXPECT_EQ(replyTo(lines, "newer")["detail"]["check"], "pasteUnconfirmed");
  EXPECT_FALSE(h.clipboardBorrowed());
  expectUserClipboard();
}

TEST_F(InsertPasteTest, ASecondInsertWhileAPasteIsPendingIsBusyAndOnceTheFieldChangedIsRefusedByValue) {
  sim::SimTextField& field = prepare(u"hello", 5);
  // The paste lands at 0.32 s, between the timed checks at 0.30 and 0.35. That leaves a moment in
  // which the field has changed but the first insertion has not been answered.
  field.deliver = [&](std::function<void()> apply) { h.loop.schedule(0.32, std::move(apply)); };
  capture();
  std::vector<Json> lines = insert(u" world");
  append(lines, h.advance(0.05));
  Json busy = replyTo(insert(u" again", Json::object(), "busy"), "busy");
  EXPECT_EQ(busy["error"], "unsupportedInput");
  EXPECT_EQ(check(busy), "pasteboardBusy");
  EXPECT_EQ(h.desk.pasteboard.string(), " world") << "the pending paste keeps its clipboard";

  // The clock now stands at 0.33 s: the text is in the field and the check that will prove it is
  // still to come.
  append(lines, h.advance(0.28));
  ASSERT_EQ(field.value, u"hello world");
  Json changed = replyTo(insert(u" again", Json::object(), "changed"), "changed");
  EXPECT_EQ(changed["error"], "targetChanged");
  // The first paste still has the clipboard, yet the reply names the value and not pasteboardBusy,
  // so the field's text is compared before the clipboard is asked for.
  EXPECT_EQ(check(changed), "value");

  // Reaching 0.43 s covers the check at 0.35. The first insertion is proven as usual, so neither
  // refused insert disturbed its target or its verification.
  append(lines, h.advance(0.1));
  EXPECT_EQ(replyTo(lines, "i")["result"]["verification"], "valueVerified");
  EXPECT_EQ(field.value, u"hello world");
  expectUserClipboard();
}

}  // namespace
