// Posting keyboard events into a real GTK window, read back by the window itself.

#include <unistd.h>

#include <set>

#include "support/KeyboardDesktop.h"
#include "platform/linux/keyboard/Typist.h"

namespace keyboardtest {
namespace {

using testsupport::FieldsApp;

// One text and the name it gives its test; googletest accepts only letters, digits and underscores
// there, and no duplicates.
struct TypingCase {
  const char* name;
  std::string text;  // UTF-8
};

class TypingTest : public KeyboardDesktop, public ::testing::WithParamInterface<TypingCase> {};

// Each case starts a fresh window: that is when lazily read keymaps lose characters.
TEST_P(TypingTest, LandsExactlyInAFreshWindow) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  // Typing takes UTF-16, while the field is read back as UTF-8, so a surrogate pair split or lost
  // on the way shows up in the comparison.
  typeText(utf16(GetParam().text));
  EXPECT_EQ(readBack(app, "entry", GetParam().text), GetParam().text);
  // Matching text alone would not reveal a key left pressed after its character arrived.
  EXPECT_EQ(keysDown(), 0);
}

std::string printableAscii() {
  std::string text;
  // Runs from space (0x20) to tilde (0x7E), 95 characters; 0x7F is DEL, a control character, and
  // stays out.
  for (char c = 0x20; c < 0x7F; ++c) text += c;
  return text;
}

// In the emoji text the 19 plain characters come first, so the first emoji's two UTF-16 halves are
// units 20 and 21, one on each side of a 20-unit boundary.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypingTest,
    ::testing::Values(TypingCase{"ascii", printableAscii()},
                      TypingCase{"latin", "Grüße aus Köln: café, naïve façade, «déjà vu» — ½ ± © ŒŸ ĳ ł"},
                      // More distinct characters in one chunk than there are spare keycodes.
                      TypingCase{"cjk", "日本語のテキストを入力します。漢字と仮名が混ざった長い文章です。東京都港区"},
                      // A surrogate pair straddles the first chunk boundary, then more follow.
                      TypingCase{"emoji", "nineteen units here😀 🎉 👍🏽 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 𠜎 ok"},
                      TypingCase{
                          "long",
                          "Съешь же ещё этих мягких французских булок, да выпей чаю. "
                          "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. The quick brown fox jumps over the lazy dog 0123456789. "
                          "Съешь же ещё этих мягких французских булок, да выпей чаю. Ταχίστη αλώπηξ βαφής ψημένη γη."}),
    [](const ::testing::TestParamInfo<TypingCase>& param) { return std::string(param.param.name); });

// The second command undoes the first. Caps Lock is a toggle and takes another full press, while
// Shift needs the matching keyup.
struct HeldState {
  const char* name;
  std::vector<std::string> before, after;  // xdotool arguments
};

class TypingUnderModifiersTest : public KeyboardDesktop, public ::testing::WithParamInterface<HeldState> {};

TEST_P(TypingUnderModifiersTest, TypesTheSameCharacters) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  const std::string text = "Hello, World! abc XYZ é 日本";
  xdotool(GetParam().before);
  typeText(utf16(text));
  // Read while the modifier is still in force, and undone before the comparison. The assertion
  // that can leave the test early stands before the modifier is touched, so it cannot leave one
  // held.
  std::string typed = readBack(app, "entry", text);
  xdotool(GetParam().after);
  EXPECT_EQ(typed, text);
}

INSTANTIATE_TEST_SUITE_P(States, TypingUnderModifiersTest,
                         ::testing::Values(HeldState{"capsLock", {"key", "Caps_Lock"}, {"key", "Caps_Lock"}},
                                           HeldState{"shiftHeld", {"keydown", "Shift_L"}, {"keyup", "Shift_L"}}),
                         [](const ::testing::TestParamInfo<HeldState>& param) {
                           return std::string(param.param.name);
                         });

// The keycodes that have no keysym at any level. XGetKeyboardMapping asks the server each time, so
// two calls can be compared to see the keymap change.
std::set<int> unmappedKeycodes(Display* display) {
  int min = 0, max = 0, width = 0;
  XDisplayKeycodes(display, &min, &max);
  KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &width);
  std::set<int> free;
  for (int code = min; code <= max; ++code) {
    bool none = true;
    // The mapping is one flat array with width entries per keycode, starting at min. With min 8
    // and width 7, level 1 of keycode 10 is at (10 - 8) * 7 + 1 = 15.
    for (int level = 0; level < width; ++level) none = none && keysyms[(code - min) * width + level] == NoSymbol;
    if (none) free.insert(code);
  }
  XFree(keysyms);
  return free;
}

using PostingTest = KeyboardDesktop;

TEST_F(PostingTest, GivesTheBorrowedKeycodesBackOnceTypingPauses) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  std::set<int> before = unmappedKeycodes(x11->display());
  typeText(u"ÆØÅ ∑ ♞");
  // The set must differ here, or the equality after the wait would also hold if no keycode had
  // ever been borrowed.
  EXPECT_NE(unmappedKeycodes(x11->display()), before);
  // The loop has to run past the restore delay; the extra 0.3 seconds is margin.
  serve(linuxdesktop::Typist::kRestoreSeconds + 0.3);
  EXPECT_EQ(unmappedKeycodes(x11->display()), before);
  EXPECT_EQ(readBack(app, "entry", "ÆØÅ ∑ ♞"), "ÆØÅ ∑ ♞");
}

TEST_F(PostingTest, ReturnAndShiftReturnBreakTheLineInATextView) {
  FieldsApp app("textview");
  ASSERT_TRUE(app.ready());
  typeText(u"a");
  pressKey(keys::code::returnKey, keys::flag::anyShift);
  // A Shift still down would turn the plain Return below into another Shift+Return, and the text
  // could not show it, since both break the line.
  EXPECT_EQ(keysDown(), 0);
  typeText(u"b");
  pressKey(keys::code::returnKey, 0);
  typeText(u"c");
  EXPECT_EQ(readBack(app, "textview", "a\nb\nc"), "a\nb\nc");
}

struct KeyCase {
  std::int64_t keyCode;
  std::uint64_t flags;
  const char* typed;
};

TEST_F(PostingTest, KeyCodesPressTheirKeysWithTheModifiersOfTheFlags) {
  // Shift is given both without a side and as the right key, and either must yield a capital. The
  // presses share one field, so the text grows to "aAA0~ " and a wrong order shows too.
  const KeyCase cases[] = {
      {0, 0, "a"},  {0, keys::flag::anyShift, "A"},  {0, keys::flag::rightShift, "A"},
      {29, 0, "0"}, {50, keys::flag::anyShift, "~"}, {49, 0, " "},
  };
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  std::string expected;
  for (const KeyCase& c : cases) {
    pressKey(c.keyCode, c.flags);
    expected += c.typed;
  }
  EXPECT_EQ(readBack(app, "entry", expected), expected);
  EXPECT_EQ(keysDown(), 0);
}

TEST_F(PostingTest, CommandVPastesIntoTheFrontProcess) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  putOnClipboard("pasted ✓ text");
  ASSERT_TRUE(keyboard->pressFor(app.pid(), keys::code::v, keys::flag::anyCommand));
  EXPECT_EQ(readBack(app, "entry", "pasted ✓ text"), "pasted ✓ text");
  EXPECT_EQ(keysDown(), 0);
}

TEST_F(PostingTest, PostsNothingToAProcessThatIsNotInFront) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  putOnClipboard("must not arrive");
  // The call returns true although nothing is posted, so its result does not tell whether the key
  // went out.
  ASSERT_TRUE(keyboard->pressFor(getpid(), keys::code::v, keys::flag::anyCommand));
  // Gives a wrongly posted paste time to land; an immediate check would find the field empty
  // either way.
  serve(0.3);
  EXPECT_EQ(app.get("entry"), "");
}

// Needs no fixture and no X server: with a null display each call must fail by its return value.
TEST(NoDisplayTest, OffersNothing) {
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::X11Keyboard keyboard(nullptr, loop, [] { return std::optional<base::Pid>(); });
  EXPECT_FALSE(keyboard.mayPost());
  EXPECT_FALSE(keyboard.mayListen());
  EXPECT_FALSE(keyboard.type(u"x"));
  EXPECT_FALSE(keyboard.press(keys::code::returnKey, 0));
  EXPECT_FALSE(keyboard.pressFor(1, keys::code::v, keys::flag::anyCommand));
  EXPECT_FALSE(keyboard.open({[](const keys::KeyEvent&) { return false; }, [](platform::KeyTap::Loss) {}}));
  EXPECT_EQ(keyboard.heldModifiers(), 0u);
}

}  // namespace
}  // namespace keyboardtest
