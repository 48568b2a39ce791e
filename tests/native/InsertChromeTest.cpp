// Which way the text goes into a browser's field, and what a Quill editor
// must show afterwards: Chrome types, except multi-line text for a text area
// outside Quill, which is pasted by keyboard; other browsers are pasted like
// native applications; a Quill editor is judged by the text it shows.

#include <gtest/gtest.h>

#include "native/InsertionScenario.h"

namespace {

using platform::Attribute;
using nativetest::googleChrome;
using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::makeQuill;
using nativetest::replyTo;
using nativetest::Text;

class InsertChromeTest : public nativetest::InsertionTest {};

// How the text reached the field, told from what was posted.
std::string delivery(const std::vector<sim::SimKeyboard::Posted>& posted) {
  if (posted.empty()) return "menu";
  if (posted.front().pid && posted.front().event.flags == keys::flag::anyCommand) return "chord";
  return posted.front().event.unicode.empty() ? "other" : "typed";
}

TEST(InsertChromeDelivery, DependsOnTheBrowserTheRoleTheEditorAndTheLineFeeds) {
  struct Case {
    platform::ApplicationTraits application;
    std::u16string role;
    bool quill;
    Text text;
    const char* way;
  } cases[] = {
      {{"com.example.Notes"}, u"AXTextArea", false, u"a\nb", "menu"},
      {googleChrome, u"AXTextArea", false, u"a\nb", "chord"},
      {googleChrome, u"AXTextArea", false, u"ab", "typed"},
      {googleChrome, u"AXTextField", false, u"ab", "typed"},
      {googleChrome, u"AXTextArea", true, u"a\nb", "typed"},
      {{"com.google.Chrome.beta", platform::BrowserFamily::chromium}, u"AXTextArea", false, u"a\nb", "menu"},
      {{"com.microsoft.edgemac", platform::BrowserFamily::chromium}, u"AXTextArea", true, u"a\nb", "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.application.identifier + (c.quill ? " Quill " : " ") + base::toUtf8(c.role) + " " +
                 base::toUtf8(c.text));
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"x", 1, c.role, 200, c.application);
    if (c.quill) makeQuill(field, false);
    s.app(200).addPasteMenu();
    s.capture();
    EXPECT_EQ(s.inserted(c.text)["result"]["verification"], "valueVerified");
    EXPECT_EQ(delivery(s.h.desk.keyboard.posted), c.way);
    EXPECT_EQ(field.value, u"x" + c.text);
    s.expectUserClipboard();
  }
}

TEST(InsertChromeTextArea, PastesMultiLineTextByKeyboardWithoutReadingTheMenuBar) {
  InsertionScenario s;
  sim::SimTextField& field = s.prepare(u"", 0, u"AXTextArea", 200, googleChrome);
  s.app(200).addPasteMenu();
  int menuBarReads = 0;
  platform::AXResult bar = s.app(200).node().read(Attribute::menuBar);
  s.app(200).node().reader(Attribute::menuBar, [&] {
    ++menuBarReads;
    return bar;
  });
  s.capture();
  Json reply = s.inserted(u"first line\nsecond line");
  EXPECT_EQ(reply["result"]["verification"], "valueVerified");
  EXPECT_EQ(field.value, u"first line\nsecond line");
  EXPECT_EQ(menuBarReads, 0);
  ASSERT_EQ(s.h.desk.keyboard.posted.size(), 2u);
  EXPECT_EQ(s.h.desk.keyboard.posted[0].pid, 200);
  EXPECT_EQ(s.h.desk.keyboard.posted[0].event.keyCode, keys::code::v);
  s.expectUserClipboard();
}

TEST(InsertChromeQuill, IsJudgedByTheTextItShows) {
  struct Case {
    const char* name;
    bool blank;
    Text raw;          // the editor's value at capture
    std::int64_t caret;
    Text text;
    std::vector<Text> typed;
    Text shownAfter;   // the raw value after typing
  } cases[] = {
      // The raw value ends in a line feed the editor does not show.
      {"with text", false, u"hello\n", 5, u" world", {u" world"}, u"hello world\n"},
      // A blank editor reports its placeholder; what it gets goes at its start.
      {"blank", true, u"Type here\u2026", 4, u"x\ny", {u"x", u"<Return>", u"y"}, u"x\ny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(c.raw, c.caret, u"AXTextArea", 200, googleChrome);
    makeQuill(field, c.blank);
    s.capture();
    EXPECT_EQ(s.inserted(c.text)["result"]["verification"], "valueVerified");
    std::vector<Text> typed;
    for (std::size_t i = 0; i < s.h.desk.keyboard.posted.size(); i += 2) {
      const sim::SimKeyboard::Keystroke& down = s.h.desk.keyboard.posted[i].event;
      typed.push_back(down.keyCode == keys::code::returnKey ? Text(u"<Return>") : down.unicode);
    }
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(field.value, c.shownAfter);
    s.expectUserClipboard();
  }
}

TEST_F(InsertChromeTest, AQuillEditorThatDropsTheTextIsMeasuredAgainstTheTextItWouldShow) {
  sim::SimTextField& field = prepare(u"hello\n", 5, u"AXTextArea", 200, googleChrome);
  makeQuill(field, false);
  field.ignoresInput = true;
  capture();
  Json detail = inserted(u"x\ny")["detail"];
  EXPECT_EQ(detail["check"], "pasteUnconfirmed");
  EXPECT_EQ(detail["valueChanged"], true) << "it shows hello, not its raw value";
  EXPECT_EQ(detail["lengthDelta"], -2) << "it would show helloxy and shows hello";
  expectUserClipboard();
}

TEST_F(InsertChromeTest, AQuillEditorWhoseShownTextCannotBeConfirmedIsNotTypedInto) {
  // The editor's string for the range of its visible text "abc" is its raw "ab\n".
  sim::SimTextField& field = prepare(u"ab\nc\n", 4, u"AXTextArea", 200, googleChrome);
  field.classes = std::vector<std::u16string>{u"ql-editor"};
  capture();
  Json reply = replyTo(insert(u"d"), "i");
  EXPECT_EQ(reply["error"], "unsupportedInput");
  EXPECT_EQ(reply["detail"]["check"], "other");
  expectUntouched(field, u"ab\nc\n");
}

}  // namespace
