// Typing into Google Chrome: the text goes out as key events carrying at most
// twenty UTF-16 units each, line breaks as Shift+Return into Quill editors
// only, and the target is tested again before every event pair. Nothing
// borrows the clipboard.

#include <gtest/gtest.h>

#include "base/text/Text.h"
#include "native/InsertionScenario.h"

namespace {

using nativetest::googleChrome;
using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::makeQuill;
using nativetest::replyTo;
using nativetest::Text;

constexpr base::Pid chrome = 200;

// A Chrome field in front; value and caret as given.
sim::SimTextField& chromeField(InsertionScenario& s, Text value = u"", std::u16string role = u"AXTextField") {
  // Taken before the value is moved into the call below. The caret is counted in UTF-16 units, so
  // it lands at the end of the text.
  auto caret = static_cast<std::int64_t>(value.size());
  // The browser's traits are what make the insertion go out as typing and not as a paste.
  return s.prepare(std::move(value), caret, std::move(role), chrome, googleChrome);
}

// The characters of each posted pair, after checking that the events come in
// key-down/key-up pairs of one key, flags and text, posted to the front.
std::vector<Text> typedPairs(const std::vector<sim::SimKeyboard::Posted>& posted) {
  std::vector<Text> pairs;
  EXPECT_EQ(posted.size() % 2, 0u);
  // The count check above does not stop the test, so the loop condition keeps a last event without
  // a partner from being read past the end.
  for (std::size_t i = 0; i + 1 < posted.size(); i += 2) {
    const sim::SimKeyboard::Keystroke& down = posted[i].event;
    const sim::SimKeyboard::Keystroke& up = posted[i + 1].event;
    EXPECT_FALSE(posted[i].pid || posted[i + 1].pid) << "typed into the session, not to a process";
    EXPECT_TRUE(down.down);
    EXPECT_FALSE(up.down);
    EXPECT_EQ(down.keyCode, up.keyCode);
    EXPECT_EQ(down.flags, up.flags);
    EXPECT_EQ(down.unicode, up.unicode);
    // A line break is sent as a key and not as text, so a marker takes its place and keeps its
    // position among the chunks visible. Text events use key code 0 and carry their characters in
    // the unicode field.
    pairs.push_back(down.keyCode == keys::code::returnKey ? Text(u"<Shift+Return>") : down.unicode);
    if (down.keyCode == keys::code::returnKey) {
      EXPECT_EQ(down.flags, keys::flag::anyShift);
    } else {
      EXPECT_EQ(down.keyCode, 0);
      EXPECT_EQ(down.flags, 0u);
    }
  }
  return pairs;
}

class TypingTest : public nativetest::InsertionTest {};

TEST_F(TypingTest, ALongLineGoesOutInChunksOfTwentyUnitsAndIsVerifiedWithoutTheClipboard) {
  sim::SimTextField& field = chromeField(*this, u"Dear ");
  capture();
  // Noted just before the insertion, so that a clipboard borrowed and then restored would still be
  // noticed by its count.
  std::int64_t changes = h.desk.pasteboard.changeCount();
  Text text = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";  // 45 units
  Json reply = inserted(text);
  EXPECT_EQ(reply["result"]["verification"], "valueVerified");
  // 45 units go out as 20, 20 and 5.
  EXPECT_EQ(typedPairs(h.desk.keyboard.posted),
            (std::vector<Text>{text.substr(0, 20), text.substr(20, 20), text.substr(40)}));
  EXPECT_EQ(field.value, u"Dear " + text);
  EXPECT_EQ(h.desk.pasteboard.changeCount(), changes);
  expectUserClipboard();
}

// Chunks never end in the high half of a surrogate pair (except the last);
// other clusters may be cut. Whatever the cut, the field gets the text.
TEST(TypingChunks, KeepSurrogatePairsWholeAndDeliverExactlyTheText) {
  const Text a19(19, u'a');
  // Sizes are in UTF-16 units, in which an emoji takes two. In the first case a cut at 20 would
  // fall inside the pair, so the chunk stops at 19 and the remaining pair and five letters make 7.
  // In the third, 41 units become 20, then 19 because the pair would again be split, then 2.
  struct Case {
    const char* name;
    Text text;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"a pair at units 20 and 21", a19 + u"\U0001F600" + u"bcdef", {19, 7}},
      {"a pair ending the text at 20", Text(18, u'a') + u"\U0001F600", {20}},
      {"a pair at units 40 and 41, last", a19 + u"b" + a19 + u"\U0001F600", {20, 19, 2}},
      {"a combining mark after unit 20", a19 + u"e\u0301" + u"x", {20, 2}},
      {"flags and a family, cut where they fall",
       a19 + u"\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469\u200D\U0001F467",
       {19, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = chromeField(s);
    s.capture();
    EXPECT_EQ(s.inserted(c.text)["result"]["verification"], "valueVerified");
    std::vector<Text> pairs = typedPairs(s.h.desk.keyboard.posted);
    std::vector<std::size_t> sizes;
    Text joined;
    for (const Text& chunk : pairs) {
      sizes.push_back(chunk.size());
      joined += chunk;
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(joined, c.text);
    // The last chunk is left out, since it ends where the text ends and not at a cut that was
    // chosen.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
      char16_t last = pairs[i].back();
      EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "chunk " << i << " ends in a high surrogate";
    }
    EXPECT_EQ(field.value, c.text);
  }
}

TEST(TypingLineBreaks, AreShiftReturnIntoAQuillEditorAndRefusedElsewhere) {
  for (bool quill : {true, false}) {
    SCOPED_TRACE(quill ? "Quill editor" : "plain text field");
    InsertionScenario s;
    sim::SimTextField& field = chromeField(s, u"", quill ? u"AXTextArea" : u"AXTextField");
    // The role alone is not enough to allow line breaks; the field also has to look like a Quill
    // editor.
    if (quill) makeQuill(field, false);
    s.capture();
    Json reply = s.inserted(u"a\nb");
    if (quill) {
      EXPECT_EQ(reply["result"]["verification"], "valueVerified");
      // The break gets an event pair of its own, so "a" and "b" are not joined into one chunk
      // although both would fit.
      EXPECT_EQ(typedPairs(s.h.desk.keyboard.posted), (std::vector<Text>{u"a", u"<Shift+Return>", u"b"}));
      EXPECT_EQ(field.value, u"a\nb");
    } else {
      EXPECT_EQ(reply["error"], "unsupportedInput");
      EXPECT_EQ(reply["detail"]["check"], "other");
      // The whole text is examined before typing starts, so not even the "a" ahead of the break is
      // sent.
      s.expectUntouched(field, u"");
    }
    s.expectUserClipboard();
  }
}

TEST(TypingText, WithAControlCharacterOtherThanALineFeedIsRefusedBeforeAnyEvent) {
  struct Case {
    const char* name;
    Text text;
    std::u16string role;
  } cases[] = {
      {"tab", u"a\tb", u"AXTextField"},
      {"carriage return", u"a\rb", u"AXTextField"},
      {"next line U+0085", u"a\u0085b", u"AXTextField"},
      {"delete U+007F", u"a\u007Fb", u"AXTextField"},
      {"tab in a multi-line text for a text area (pasted otherwise)", u"a\n\tb", u"AXTextArea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = chromeField(s, u"x", c.role);
    s.capture();
    Json reply = replyTo(s.insert(c.text), "i");
    EXPECT_EQ(reply["error"], "unsupportedControlCharacter");
    EXPECT_EQ(reply["detail"]["check"], "other");
    // A refusal ahead of the first event leaves the target held, so the host can still use the
    // same token.
    EXPECT_EQ(s.h.heldToken(), s.token);
    s.expectUntouched(field, u"x");
  }
}

TEST_F(TypingTest, AFocusChangeDuringTypingStopsAtTheNextChunkAndKeepsWhatWasTyped) {
  sim::SimTextField& field = chromeField(*this);
  sim::SimTextField& other = window(chrome).addTextField();
  int chunks = 0;
  // Wraps the delivery of each chunk: the text is applied first, and after the second chunk the
  // focus moves. The change thus falls between two event pairs, where the next test of the target
  // must notice it.
  field.deliver = [&](std::function<void()> apply) {
    apply();
    if (++chunks == 2) app(chrome).focus(other);
  };
  capture();
  Text text(60, u'z');
  Json reply = replyTo(insert(text), "i");
  EXPECT_EQ(reply["error"], "targetChanged");
  EXPECT_EQ(reply["detail"]["check"], "typingFocus");
  // Sixty units would need three chunks. Two went out, at two events each, and they left 40 units
  // in the field; the third was never posted, so the other field stays empty.
  EXPECT_EQ(h.desk.keyboard.posted.size(), 4u);
  EXPECT_EQ(field.value, text.substr(0, 40));
  EXPECT_EQ(other.value, u"");
  expectUserClipboard();
}

TEST_F(TypingTest, ATargetWhoseApplicationIsNotInFrontIsNotTypedInto) {
  sim::SimTextField& field = chromeField(*this, u"x");
  capture();
  // Another application comes to the front while reporting the browser's
  // field as its focus: every other test passes, only the front one fails.
  auto& front = h.desk.addApplication({300, {"com.example.Overlay"}});
  // Both applications now name the same element as their focus, so comparing elements alone would
  // let the typing go ahead.
  front.focus(field.node().shared_from_this());
  h.desk.activate(300);
  Json reply = replyTo(insert(u"y"), "i");
  EXPECT_EQ(reply["detail"]["check"], "typingFocus");
  expectUntouched(field, u"x");
}

TEST(TypingPermission, WithoutEventsNothingIsTyped) {
  for (const nativetest::KeyDenial& c : nativetest::keyDenials) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = chromeField(s, u"x");
    s.capture();
    // Denied only after the capture, so that the capture succeeds and the refusal can come only
    // from sending keys.
    c.deny(s.h.desk.keyboard);
    Json reply = replyTo(s.insert(u"y"), "i");
    EXPECT_EQ(reply["error"], "permissionRequired");
    // Nothing was typed, so the target is kept. A refused submit differs: there the text is
    // already in and the target is released.
    EXPECT_EQ(s.h.heldToken(), s.token);
    s.expectUntouched(field, u"x");
  }
}

}  // namespace
