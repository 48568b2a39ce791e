/*
 * Checks the decisions behind inserting text into browser fields: type or write through
 * accessibility, when to paste, how text is cut into input actions, and what the field should hold
 * afterwards. Applications and fields are described by plain values, so no browser runs. Text is
 * validated before it is split at line feeds and into chunks of at most 20 UTF-16 units. The
 * expected result treats Quill editors apart, because a blank one reports its placeholder as text.
 */
#include "core/insertion/BrowserInsertionPolicy.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {

using base::Text;

namespace {

namespace policy = BrowserInsertionPolicy;
using policy::DirectInsertion;
using policy::TextAction;

using platform::ApplicationTraits;
using platform::BrowserFamily;
constexpr BrowserFamily chrome = BrowserFamily::googleChrome;
constexpr BrowserFamily chromium = BrowserFamily::chromium;

TEST(BrowserInsertionPolicyDirect, TypesIntoChromiumBrowsersAndElectronApplications) {
  struct Case {
    const char* name;
    ApplicationTraits application;
    DirectInsertion expected;
  };
  // The browser family and the Electron flag decide, not the application's name: com.google.Chrome
  // without a family falls to the accessibility write, while a Chromium family without a name is
  // typed into.
  const std::vector<Case> cases = {
      {"a Chromium browser", {"com.microsoft.edgemac", chromium}, DirectInsertion::typing},
      {"Google Chrome", {"com.google.Chrome", chrome}, DirectInsertion::typing},
      {"a browser without a name", {std::nullopt, chromium}, DirectInsertion::typing},
      {"an Electron application", {"com.example.chat", BrowserFamily::none, true}, DirectInsertion::typing},
      {"any other application", {"com.apple.TextEdit"}, DirectInsertion::accessibilityWrite},
      {"a browser's name alone", {"com.google.Chrome"}, DirectInsertion::accessibilityWrite},
      {"nothing known", {}, DirectInsertion::accessibilityWrite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(policy::direct(c.application), c.expected);
  }
}

TEST(BrowserInsertionPolicyPaste, OnlyChromeUsesTheKeyboardPaste) {
  EXPECT_TRUE(policy::usesKeyboardPaste(chrome));
  EXPECT_FALSE(policy::usesKeyboardPaste(chromium));
  EXPECT_FALSE(policy::usesKeyboardPaste(BrowserFamily::none));
}

TEST(BrowserInsertionPolicyPaste, ChromeTextAreasOutsideQuillPasteMultiLineText) {
  struct Case {
    const char* name;
    Text text;
    BrowserFamily browser;
    Text role;
    std::vector<Text> classes;
    bool expected;
  };
  // All conditions must hold at once: Google Chrome, a text area, no ql-editor class and a line
  // feed in the text. A carriage return does not count as a line break here, and ql-blank alone
  // does not make a Quill editor.
  const std::vector<Case> cases = {
      {"plain text area", u"a\nb", chrome, u"AXTextArea", {}, true},
      {"other classes", u"a\nb", chrome, u"AXTextArea", {u"input", u"ql-blank"}, true},
      {"quill", u"a\nb", chrome, u"AXTextArea", {u"ql-editor"}, false},
      {"one line", u"ab", chrome, u"AXTextArea", {}, false},
      {"carriage return only", u"a\rb", chrome, u"AXTextArea", {}, false},
      {"text field", u"a\nb", chrome, u"AXTextField", {}, false},
      {"other Chromium browser", u"a\nb", chromium, u"AXTextArea", {}, false},
      {"no browser", u"a\nb", BrowserFamily::none, u"AXTextArea", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(policy::usesClipboardPaste(c.text, c.browser, c.role, c.classes), c.expected);
  }
}

TEST(BrowserInsertionPolicyValidateText, OnlyTheLineFeedAmongControls) {
  // These sit next to the refused ranges: the tilde comes just before U+007F and U+00A0 just after
  // U+009F. U+2028 separates lines but is not a control character, and empty text has nothing to
  // refuse.
  const std::vector<Text> accepted = {u"a", u"a\nb", u"\u00A0", u"~\u2028😀", u""};
  for (const Text& text : accepted) EXPECT_TRUE(policy::validateText(text).has_value()) << base::toUtf8(text);
  // Samples both control ranges, U+0000 to U+001F and U+007F to U+009F, at their ends. The null
  // character is built by count, because a string made from a literal would stop before it.
  const std::vector<Text> refused = {u"a\tb", u"a\rb", u"\u007F", u"\u0085", u"x\u001F", u"\u009F",
                                     Text(1, u'\0'), u"\u000B", u"ok😀\u0080"};
  for (const Text& text : refused) {
    const auto result = policy::validateText(text);
    ASSERT_FALSE(result.has_value()) << testing::PrintToString(text);
    EXPECT_EQ(result.error(), policy::Failure::unsupportedControlCharacter);
  }
}

// Runs through the alphabet again and again, so successive chunks of 20 begin with different
// letters (a, u, o) and a repeated or misplaced chunk shows up.
Text letters(std::size_t count) {
  Text text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  return text;
}

TEST(BrowserInsertionPolicyInputActions, TextChunksBetweenLineBreaks) {
  const Text line = letters(45);
  struct Case {
    const char* name;
    Text text;
    std::vector<TextAction> expected;
  };
  // Each line feed becomes a lineBreak, and an empty piece adds no text action, so two line feeds
  // in a row give two breaks with nothing between them. The 45 letters are cut into 20, 20 and 5.
  const std::vector<Case> cases = {
      {"empty", u"", {}},
      {"line feed", u"\n", {TextAction::lineBreak()}},
      {"empty pieces kept",
       u"a\n\nb",
       {TextAction::text(u"a"), TextAction::lineBreak(), TextAction::lineBreak(), TextAction::text(u"b")}},
      {"trailing line feed", u"a\n", {TextAction::text(u"a"), TextAction::lineBreak()}},
      {"long line",
       line,
       {TextAction::text(line.substr(0, 20)), TextAction::text(line.substr(20, 20)),
        TextAction::text(line.substr(40))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto actions = policy::inputActions(c.text);
    ASSERT_TRUE(actions.has_value());
    EXPECT_EQ(*actions, c.expected);
  }
  // One refused character refuses the whole text: the piece and line feed before the tab are not
  // returned as a partial list.
  const auto refused = policy::inputActions(u"a\nb\tc");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), policy::Failure::unsupportedControlCharacter);
}

TEST(BrowserInsertionPolicyUnicodeChunks, NeverSplitsASurrogatePair) {
  const Text straddling = letters(19) + u"😀" + letters(5);  // the pair at units 19 and 20
  const Text pairAtTheEnd = letters(19) + u"😀";               // 21 units, the pair last
  struct Case {
    const char* name;
    Text text;
    std::vector<std::u16string> expected;
  };
  // A chunk takes 20 units, or 19 when the 20th is the first half of a pair that would be cut. A
  // high half at the very end has no partner to lose, so it stays and makes 20. Surrogate pairs
  // are all that is kept together: the letter e and its combining accent may land in different
  // chunks.
  const std::vector<Case> cases = {
      {"empty", u"", {}},
      {"exactly one chunk", letters(20), {letters(20)}},
      {"pair straddling the chunk end", straddling, {letters(19), u"😀" + letters(5)}},
      {"pair completing the text", pairAtTheEnd, {letters(19), u"😀"}},
      {"pair ending the chunk", letters(18) + u"😀" + u"x", {letters(18) + u"😀", u"x"}},
      {"lone high half at the very end", letters(19) + u"\xD83D", {letters(19) + u"\xD83D"}},
      {"cluster split", letters(19) + u"e\u0301", {letters(19) + u"e", u"\u0301"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(policy::unicodeChunks(c.text), c.expected);
  }
}

TEST(BrowserInsertionPolicyUnicodeChunks, ChunksOfEmojiHoldNineteenOrTwentyUnits) {
  Text emoji;
  // Each group of one letter and two emoji takes 1 + 2 + 2 = 5 units, so the 30 characters make
  // 50.
  for (int i = 0; i < 30; ++i) emoji += (i % 3 == 0) ? u"a" : u"😀";
  const auto chunks = policy::unicodeChunks(emoji);
  Text joined;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    joined += chunks[i];
    // The last chunk holds whatever is left and may be shorter, so the size rule applies to the
    // ones before it.
    if (i + 1 < chunks.size()) {
      EXPECT_TRUE(chunks[i].size() == 19 || chunks[i].size() == 20) << i;
      // 0xD800 to 0xDBFF are the high surrogates; a chunk ending in one would have cut its pair in
      // two.
      EXPECT_FALSE(chunks[i].back() >= 0xD800 && chunks[i].back() <= 0xDBFF) << i;
    }
  }
  // Catches units lost or doubled at a cut, which the size checks cannot see.
  EXPECT_EQ(joined, emoji);
}

TEST(BrowserInsertionPolicyEditableText, BlankEditorsShowNothing) {
  // Line feeds are dropped but a carriage return stays. With the blank flag set, the text is taken
  // for a placeholder and the result is empty whatever was read.
  EXPECT_EQ(policy::editableText(u"a\nb\n", false), u"ab");
  EXPECT_EQ(policy::editableText(u"a\r\nb", false), u"a\rb");
  EXPECT_EQ(policy::editableText(u"a\nb\n", true), u"");
}

TEST(BrowserInsertionPolicyExpected, AnEmptyQuillEditorHoldsOnlyTheText) {
  const std::vector<Text> blankQuill = {u"ql-editor", u"ql-blank"};
  struct Case {
    const char* name;
    base::Range range;
    BrowserFamily browser;
    Text role;
    std::vector<Text> classes;
    std::optional<Text> expected;  // absent: invalidRange
  };
  // In a blank Chrome Quill editor a mere caret is ignored and the placeholder dropped, even at 40
  // in a text of 10 units. A selection is applied to the text as it stands: {0, 3} replaces "Typ",
  // while {9, 3} would end at 12 and is refused. If the browser, the role or either class does not
  // fit, "hi" goes in at the caret, after "Type".
  const std::vector<Case> cases = {
      {"blank quill", {4, 0}, chrome, u"AXTextArea", blankQuill, u"hi"},
      {"blank quill caret past the end", {40, 0}, chrome, u"AXTextArea", blankQuill, u"hi"},
      {"blank quill selection", {0, 3}, chrome, u"AXTextArea", blankQuill, u"hie here…"},
      {"blank quill selection out of range", {9, 3}, chrome, u"AXTextArea", blankQuill,
       std::nullopt},
      {"quill with text", {4, 0}, chrome, u"AXTextArea", {u"ql-editor"}, u"Typehi here…"},
      {"blank class without quill", {4, 0}, chrome, u"AXTextArea", {u"ql-blank"}, u"Typehi here…"},
      {"other browser", {4, 0}, chromium, u"AXTextArea", blankQuill, u"Typehi here…"},
      {"text field", {4, 0}, chrome, u"AXTextField", blankQuill, u"Typehi here…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = policy::expected(u"Type here…", c.range, u"hi", c.browser, c.role, c.classes);
    if (c.expected) {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, *c.expected);
    } else {
      ASSERT_FALSE(result.has_value());
      // A bad range is reported with InsertionProof's failure type, not with the policy's own one
      // used for control characters.
      EXPECT_EQ(result.error(), InsertionProof::Failure::invalidRange);
    }
  }
}

TEST(BrowserInsertionPolicyQuill, AChromeTextAreaWithTheEditorClass) {
  struct Case {
    const char* name;
    BrowserFamily browser;
    Text role;
    std::vector<Text> classes;
    bool quillEditor;
    bool chromeQuill;
  };
  // The role and the ql-editor class make a Quill editor in whatever application; isChromeQuill
  // asks for Google Chrome on top. That is why the Chromium row is true for the first and false
  // for the second.
  const std::vector<Case> cases = {
      {"chrome quill", BrowserFamily::googleChrome, u"AXTextArea", {u"ql-editor", u"ql-blank"}, true, true},
      {"another chromium browser", BrowserFamily::chromium, u"AXTextArea", {u"ql-editor"}, true, false},
      {"not a browser", BrowserFamily::none, u"AXTextArea", {u"ql-editor"}, true, false},
      {"a text field", BrowserFamily::googleChrome, u"AXTextField", {u"ql-editor"}, false, false},
      {"the blank class alone", BrowserFamily::googleChrome, u"AXTextArea", {u"ql-blank"}, false, false},
      {"no classes", BrowserFamily::googleChrome, u"AXTextArea", {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(policy::isQuillEditor(c.role, c.classes), c.quillEditor);
    EXPECT_EQ(policy::isChromeQuill(c.browser, c.role, c.classes), c.chromeQuill);
  }
  EXPECT_TRUE(policy::isQuillBlank({u"ql-editor", u"ql-blank"}));
  EXPECT_FALSE(policy::isQuillBlank({u"ql-editor"}));
}

TEST(BrowserInsertionPolicyExpected, AQuillEditorTakesTheTextWithoutLineFeedsOverItsVisibleText) {
  struct Case {
    const char* name;
    Text visible;
    base::Range range;
    Text text;
    bool blank;
    Text expected;
  };
  // Ranges are clamped here, where policy::expected refuses a selection that runs past the end:
  // {9, 0} on "abc" becomes the end of the text, and {-3, 10} ends up covering all of it. Line
  // feeds are taken out of the inserted text, so "x", a line feed and "y" arrive as "xy".
  const std::vector<Case> cases = {
      {"blank editor, whatever the caret", u"", {7, 0}, u"x\ny", true, u"xy"},
      {"at the caret", u"abc", {1, 0}, u"X", false, u"aXbc"},
      {"over the selection", u"abc", {1, 1}, u"X", false, u"aXc"},
      {"a caret past the end is clamped", u"abc", {9, 0}, u"d", false, u"abcd"},
      {"a negative range is clamped", u"abc", {-3, 10}, u"d", false, u"d"},
      {"line feeds go", u"ab", {2, 0}, u"\nc\n", false, u"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = policy::expectedInQuill(c.visible, c.range, c.text, c.blank);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
  }
}

}  // namespace
}  // namespace core
