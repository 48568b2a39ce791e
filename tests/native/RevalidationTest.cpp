// Revalidating the captured field against the live tree: a moved selection
// (followed or refused, and how it is reported), a field element that a web
// page rebuilt in place (adopted, or not), and a rebuilt field that proves a
// paste by standing where the captured one stood.

#include <gtest/gtest.h>

#include "native/InsertionScenario.h"

namespace {

using platform::Attribute;

using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::onFirstInput;
using nativetest::replyTo;

// Adds nothing to the base; it gives these cases their own suite name. The table tests below use
// plain TEST and build an InsertionScenario per row, so that no row inherits the state of another.
class RevalidationTest : public nativetest::InsertionTest {};

// The detail without the keys every insertion failure has.
Json selectionDetail(Json detail) {
  // The detail is passed by value, so erasing leaves the caller's reply whole. Erasing a key that
  // is absent does nothing, so a detail with only some of these keys works too.
  for (const char* key : {"check", "app", "role", "targetGone", "targetAXError", "treeChanged"}) detail.erase(key);
  return detail;
}

// "hello world!" captured with the caret at 5 (or the selection given), then
// the selection changes before the insert of "X".
TEST(RevalidationSelection, IsFollowedOnlyAsACaretInTheSameFieldAndOtherwiseReportedAsItMoved) {
  struct Case {
    const char* name;
    // Location and length, set as the field's selection before the capture; a length of 0 is a
    // caret.
    base::Range captured;
    std::function<void(sim::SimTextField&)> change;
    bool stopOnCaretMove;
    Json detail;  // null: the insertion goes ahead at the new caret
  } cases[] = {
      {"the caret moved", {5, 0}, [](sim::SimTextField& f) { f.selection = {9, 0}; }, false, nullptr},
      {"the caret moved, not to be followed", {5, 0}, [](sim::SimTextField& f) { f.selection = {9, 0}; }, true,
       {{"sameElement", true}, {"samePID", true}, {"selectionAXError", 0}, {"selectionStatus", "different"},
        {"capturedSelectionLocation", 5}, {"capturedSelectionLength", 0}, {"currentSelectionLocation", 9},
        {"currentSelectionLength", 0}, {"capturedValueLength", 12}, {"currentValueLength", 12}}},
      {"text selected since", {5, 0}, [](sim::SimTextField& f) { f.selection = {5, 3}; }, false,
       {{"sameElement", true}, {"samePID", true}, {"selectionAXError", 0}, {"selectionStatus", "different"},
        {"capturedSelectionLocation", 5}, {"capturedSelectionLength", 0}, {"currentSelectionLocation", 5},
        {"currentSelectionLength", 3}, {"capturedValueLength", 12}, {"currentValueLength", 12}}},
      {"a captured selection collapsed", {0, 5}, [](sim::SimTextField& f) { f.selection = {5, 0}; }, false,
       {{"sameElement", true}, {"samePID", true}, {"selectionAXError", 0}, {"selectionStatus", "different"},
        {"capturedSelectionLocation", 0}, {"capturedSelectionLength", 5}, {"currentSelectionLocation", 5},
        {"currentSelectionLength", 0}, {"capturedValueLength", 12}, {"currentValueLength", 12}}},
      {"the selection cannot be read", {5, 0},
       [](sim::SimTextField& f) { f.node().fail(Attribute::selectedTextRange, platform::kAXErrorNoValue); }, false,
       {{"sameElement", true}, {"samePID", true}, {"selectionAXError", platform::kAXErrorNoValue},
        {"selectionStatus", "unavailable"}, {"capturedSelectionLocation", 5}, {"capturedSelectionLength", 0},
        {"capturedValueLength", 12}, {"currentValueLength", 12}}},
      {"moved, and the pid cannot be read", {5, 0},
       [](sim::SimTextField& f) {
         // Two things go wrong in this row. The expected detail then has no samePID key at all,
         // since an unreadable pid is neither the same nor another one, while sameElement is still
         // reported.
         f.selection = {9, 0};
         f.node().pidError = platform::kAXErrorCannotComplete;
       },
       true,
       {{"sameElement", true}, {"selectionAXError", 0}, {"selectionStatus", "different"},
        {"capturedSelectionLocation", 5}, {"capturedSelectionLength", 0}, {"currentSelectionLocation", 9},
        {"currentSelectionLength", 0}, {"capturedValueLength", 12}, {"currentValueLength", 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello world!", 0);
    // Replaces the caret that prepare() set, and must come before capture(), which records it as
    // the selection to compare with later.
    field.selection = c.captured;
    ASSERT_TRUE(s.configure({{"stopOnCaretMove", c.stopOnCaretMove}}));
    s.capture();
    // The change falls between capture and insert, the gap that revalidation has to cover.
    c.change(field);
    Json reply = s.inserted(u"X");
    if (c.detail.is_null()) {
      EXPECT_EQ(reply["result"]["verification"], "valueVerified");
      // The X stands at the new caret 9, after "hello wor". Inserted at the captured caret 5 it
      // would have given "helloX world!".
      EXPECT_EQ(field.value, u"hello worXld!");
      s.expectUserClipboard();
      continue;
    }
    EXPECT_EQ(reply["error"], "targetChanged");
    EXPECT_EQ(reply["detail"]["check"], "selection");
    // An exact comparison: it also proves that the current selection is left out when it could not
    // be read.
    EXPECT_EQ(selectionDetail(reply["detail"]), c.detail);
    s.expectUntouched(field, u"hello world!");
  }
}

TEST_F(RevalidationTest, ATerminalsCaretIsNeverFollowed) {
  sim::SimTextField& field = prepare(u"$ ls", 4, u"AXTextArea", 100, {"com.example.Terminal"});
  field.description = u"Terminal input";
  app().addPasteMenu();
  capture();
  // A caret that moved and stayed a caret, from 4 to 2. The table above shows such a move being
  // followed in an ordinary field; here it is refused and the text stays as it was.
  field.selection = {2, 0};
  Json reply = replyTo(insert(u" -la"), "i");
  EXPECT_EQ(check(reply), "selection");
  EXPECT_EQ(reply["detail"]["currentSelectionLocation"], 2);
  expectUntouched(field, u"$ ls");
}

// The page rebuilt the captured field after the capture: the new element
// `rebuilt` has the focus; `change` makes it differ from the captured one.
TEST(RevalidationRebuilt, IsAdoptedOnlyWhenTheOriginalIsGoneAndEverythingElseMatches) {
  // Each rebuilt field starts as a copy of the original's value and caret, and a row then breaks
  // one condition, so a refusal can be put down to that condition alone.
  struct Case {
    const char* name;
    bool originalGone;
    bool submit;
    std::function<void(sim::SimTextField&)> change;
    const char* refusal;  // null: adopted
    bool newWindow = false;
  } cases[] = {
      {"same kind, place, value and caret", true, false, [](sim::SimTextField&) {}, nullptr},
      {"the original still answers", false, false, [](sim::SimTextField&) {}, "element"},
      {"with submit", true, true, [](sim::SimTextField&) {}, "element"},
      {"another value", true, false, [](sim::SimTextField& f) { f.value = u"hallo"; }, "element"},
      {"another place", true, false, [](sim::SimTextField& f) { f.frame.origin.y += 50; }, "element"},
      {"another identifier", true, false, [](sim::SimTextField& f) { f.identifier = u"other"; }, "element"},
      {"another caret", true, false, [](sim::SimTextField& f) { f.selection = {1, 0}; }, "selection"},
      {"another window", true, false, [](sim::SimTextField&) {}, "element", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& original = s.prepare(u"hello", 5);
    s.capture();
    // The second window gets the same frame as the first, so the field differs by its window and
    // not by its place on the screen.
    sim::SimWindow& home = c.newWindow ? s.app().addWindow(8, s.window().frame) : s.window();
    sim::SimTextField& rebuilt = home.addTextField();
    rebuilt.value = u"hello";
    rebuilt.selection = {5, 0};
    c.change(rebuilt);
    if (c.originalGone) original.node().vanish();
    // The rebuilt field has the focus in every row, including those refused, so a refusal never
    // comes from a focus left elsewhere.
    s.app().focus(rebuilt);
    Json reply = s.inserted(u" world", {{"submit", c.submit}});
    if (c.refusal == nullptr) {
      EXPECT_EQ(reply["result"]["verification"], "valueVerified");
      EXPECT_TRUE(reply["result"].contains("insertionPoint")) << "the rebuilt field has the focus";
      EXPECT_EQ(rebuilt.value, u"hello world");
      s.expectUserClipboard();
      continue;
    }
    EXPECT_EQ(reply["error"], "targetChanged");
    // Another caret is refused as "selection" and not as "element": the field itself passed as the
    // rebuilt one, and the caret was what failed.
    EXPECT_EQ(reply["detail"]["check"], c.refusal);
    ASSERT_TRUE(s.h.target());
    // A refusal must not leave a half-made adoption behind: the session still holds the element it
    // captured, not marked as replaced.
    EXPECT_EQ(s.h.target()->element, original.element());
    EXPECT_FALSE(s.h.target()->replaced);
    s.expectUntouched(rebuilt, rebuilt.value);
  }
}

TEST_F(RevalidationTest, AnAdoptedFieldIsNotSubmittedInto) {
  sim::SimTextField& original = prepare(u"hello", 5);
  capture();
  sim::SimTextField& rebuilt = window().addTextField();
  rebuilt.setValue(u"hello");
  original.node().vanish();
  app().focus(rebuilt);
  // The first attempt adopts the rebuilt field, then cannot post the paste.
  h.desk.keyboard.postAllowed = false;
  // Getting as far as the missing permission shows that the rebuilt field passed the checks. The
  // adoption outlives the failed insert, which is what the second attempt builds on.
  EXPECT_EQ(replyTo(insert(u" world"), "i")["error"], "permissionRequired");
  ASSERT_TRUE(h.target());
  EXPECT_EQ(h.target()->element, rebuilt.element());
  EXPECT_TRUE(h.target()->replaced);
  // Posting is allowed again, so the next refusal can only come from the submit and not from the
  // keyboard.
  h.desk.keyboard.postAllowed = true;

  Json reply = replyTo(insert(u" world", {{"submit", true}}, "again"), "again");
  EXPECT_EQ(reply["error"], "unsupportedInput");
  // This differs from the "element" refusal in the table above, where submit prevents the
  // adoption. Here the adoption has already happened, and the target's replaced mark stands in the
  // way of the submit.
  EXPECT_EQ(reply["detail"]["check"], "submitReplaced");
  EXPECT_EQ(reply["detail"]["targetGone"], false) << "the target is now the rebuilt field";
  expectUntouched(rebuilt, u"hello");
  EXPECT_EQ(rebuilt.returns, 0);
}

// The paste makes the page rebuild the field: the original element goes,
// and a new one holding "hello world" takes the focus. Only where it stands,
// its window and its caret can prove the paste.
TEST(RevalidationReplacement, ProvesAPasteWhenTheNewFieldStandsInPlaceWithTheCaretAfterTheText) {
  struct Case {
    const char* name;
    std::function<void(sim::SimTextField&)> change;
    bool newWindow;
    bool submit;
    // Place means where the field begins, not its whole frame: growing by 30 in height still
    // proves the paste, moving down by 30 does not. The caret must be empty and at 11, which is
    // the captured 5 plus the 6 characters of " world".
    bool proven;
  } cases[] = {
      {"in place, caret after the text", [](sim::SimTextField&) {}, false, false, true},
      {"in place and grown downwards", [](sim::SimTextField& f) { f.frame.size.height += 30; }, false, false, true},
      {"in place, with submit", [](sim::SimTextField&) {}, false, true, false},
      {"a character selected at that caret", [](sim::SimTextField& f) { f.selection = {11, 1}; }, false, false,
       false},
      {"the caret elsewhere", [](sim::SimTextField& f) { f.selection = {5, 0}; }, false, false, false},
      {"moved down", [](sim::SimTextField& f) { f.frame.origin.y += 30; }, false, false, false},
      {"in another window", [](sim::SimTextField&) {}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& original = s.prepare(u"hello", 5);
    sim::SimWindow& home = c.newWindow ? s.app().addWindow(8, s.window().frame) : s.window();
    sim::SimTextField& rebuilt = home.addTextField();
    // Registered before the insert, so the rebuild happens in the middle of it, once the paste
    // reaches the original. The references captured here stay valid because the insert ends within
    // the same loop pass.
    onFirstInput(original, [&] {
      original.node().vanish();
      rebuilt.setValue(u"hello world");
      // Comes after setValue so that a row's own caret is the one that remains.
      c.change(rebuilt);
      s.app().focus(rebuilt);
    });
    s.capture();
    Json reply = s.inserted(u" world", {{"submit", c.submit}});
    if (c.proven) {
      // No insertion point: the field written to is gone.
      EXPECT_EQ(reply["result"], (Json{{"verification", "valueVerified"}}));
    } else {
      // Not "targetChanged" as in the tests above: the paste has already gone out, so the failure
      // says the outcome is unknown. The value is unreadable because the original element is gone.
      EXPECT_EQ(reply["detail"]["check"], "pasteUnconfirmed");
      EXPECT_EQ(reply["detail"]["valueReadable"], false);
    }
    // Zero in the submit row too: with the paste unproven, no Return may follow it into the new
    // field.
    EXPECT_EQ(rebuilt.returns, 0);
    // The user's clipboard has to be given back whether or not the paste was proven.
    s.expectUserClipboard();
  }
}

}  // namespace
