// Keysyms, virtual key codes and the flags word, without a display.

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/linux/keyboard/KeyboardState.h"
#include "platform/linux/keyboard/TapEvent.h"
#include "platform/linux/keyboard/TextKeysyms.h"
#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"

namespace linuxdesktop {
namespace {

// Checks the translation from X keysyms to virtual key codes and flag bits, and back again for
// posting. The first tests take the lookup functions one at a time, with plain values in and out.
// The last one drives KeyboardState, which joins both lookups with its memory of held keys to make
// tap events. KeyCase is a row of the key code table.
struct KeyCase {
  KeySym keysym;
  std::int64_t keyCode;
};

// The keys that shortcuts can name, and a few that they cannot.
TEST(VirtualKeyCodesTest, NameTheAnsiKeyPositions) {
  // Several keysyms may share a code: XK_a and XK_A are both 0, XK_Tab and XK_ISO_Left_Tab (Tab
  // with Shift) both 48, XK_KP_Home and XK_KP_7 both 89. The codes follow no numeric order, as
  // with 5 at 23 and 6 at 22.
  const KeyCase cases[] = {
      {XK_a, 0},        {XK_s, 1},       {XK_d, 2},      {XK_f, 3},       {XK_h, 4},          {XK_g, 5},
      {XK_z, 6},        {XK_x, 7},       {XK_c, 8},      {XK_v, 9},       {XK_b, 11},         {XK_q, 12},
      {XK_w, 13},       {XK_e, 14},      {XK_r, 15},     {XK_y, 16},      {XK_t, 17},         {XK_1, 18},
      {XK_2, 19},       {XK_3, 20},      {XK_4, 21},     {XK_6, 22},      {XK_5, 23},         {XK_9, 25},
      {XK_7, 26},       {XK_8, 28},      {XK_0, 29},     {XK_o, 31},      {XK_u, 32},         {XK_i, 34},
      {XK_p, 35},       {XK_Return, 36}, {XK_l, 37},     {XK_j, 38},      {XK_k, 40},         {XK_n, 45},
      {XK_m, 46},       {XK_Tab, 48},    {XK_space, 49}, {XK_F1, 122},    {XK_F2, 120},       {XK_F3, 99},
      {XK_F4, 118},     {XK_F5, 96},     {XK_F6, 97},    {XK_F7, 98},     {XK_F8, 100},       {XK_F9, 101},
      {XK_F10, 109},    {XK_F11, 103},   {XK_F12, 111},  {XK_Escape, 53}, {XK_BackSpace, 51}, {XK_Delete, 117},
      {XK_Left, 123},   {XK_Right, 124}, {XK_Down, 125}, {XK_Up, 126},    {XK_Home, 115},     {XK_KP_Enter, 76},
      {XK_KP_Home, 89}, {XK_KP_7, 89},   {XK_minus, 27}, {XK_grave, 50},  {XK_A, 0},          {XK_ISO_Left_Tab, 48},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(virtualKeyCode(c.keysym), c.keyCode);
  }
  // Modifiers have no code here; modifierKey gives Shift its 56. For a key without any code,
  // KeyboardState makes one from the X keycode.
  EXPECT_EQ(virtualKeyCode(XK_Shift_L), std::nullopt);
  EXPECT_EQ(virtualKeyCode(XF86XK_AudioPlay), std::nullopt);
}

TEST(VirtualKeyCodesTest, PostingPressesAKeyThatTheTapNamesTheSame) {
  EXPECT_EQ(keysymForVirtualKeyCode(9), XK_v);
  EXPECT_EQ(keysymForVirtualKeyCode(36), XK_Return);
  EXPECT_EQ(keysymForVirtualKeyCode(89), XK_KP_7);
  // The round trip holds from code to keysym to code, not the other way: XK_KP_Home gives 89, but
  // 89 gives XK_KP_7. Codes without a keysym are passed over.
  for (std::int64_t code = 0; code < 128; ++code) {
    if (auto keysym = keysymForVirtualKeyCode(code)) {
      EXPECT_EQ(virtualKeyCode(*keysym), code) << code;
    }
  }
  EXPECT_EQ(keysymForVirtualKeyCode(52), std::nullopt);
  // Codes made up for unknown keys cannot be turned back into a keysym.
  EXPECT_EQ(keysymForVirtualKeyCode(kUnknownKeyBase + 200), std::nullopt);
}

TEST(ModifierKeysTest, CarryTheirSideSpecificBits) {
  struct Case {
    KeySym keysym;
    std::int64_t keyCode;
    std::uint64_t bit;
  };
  // Each side has a bit of its own, so left and right can be held and released separately.
  // XK_Meta_L counts as the left Alt and XK_ISO_Level3_Shift as the right one. Caps Lock has a key
  // code but no bit, so holding it adds nothing to the flags.
  const Case cases[] = {
      {XK_Control_L, 59, 0x1},       {XK_Control_R, 62, 0x2000},
      {XK_Shift_L, 56, 0x2},         {XK_Shift_R, 60, 0x4},
      {XK_Super_L, 55, 0x8},         {XK_Super_R, 54, 0x10},
      {XK_Alt_L, 58, 0x20},          {XK_Alt_R, 61, 0x40},
      {XK_Meta_L, 58, 0x20},         {XK_ISO_Level3_Shift, 61, 0x40},
      {XF86XK_WakeUp, 63, 0x800000}, {0x100811D0, 63, 0x800000},
      {XK_Caps_Lock, 57, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    auto key = modifierKey(c.keysym);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, c.keyCode);
    EXPECT_EQ(key->bit, c.bit);
  }
  EXPECT_FALSE(modifierKey(XK_a));
  EXPECT_FALSE(modifierKey(XK_Num_Lock));
}

TEST(ModifierKeysTest, FlagsWordAddsEachFamilysDeviceIndependentBit) {
  EXPECT_EQ(flagsWord(0), 0u);
  EXPECT_EQ(flagsWord(0x1), 0x40001u);
  // Both Control keys share one family bit, added once: 0x2000 + 0x1 + 0x40000 = 0x42001.
  EXPECT_EQ(flagsWord(0x2000 | 0x1), 0x42001u);
  EXPECT_EQ(flagsWord(0x4), 0x20004u);
  EXPECT_EQ(flagsWord(0x40), 0x80040u);
  EXPECT_EQ(flagsWord(0x10 | 0x2), 0x120012u);
  // This bit has no separate family bit, so the word stays as it is.
  EXPECT_EQ(flagsWord(0x800000), 0x800000u);
}

TEST(ModifierKeysTest, PostedFlagsPressLinuxModifiers) {
  struct Case {
    std::uint64_t flags;
    std::vector<KeySym> keysyms;
  };
  // Command and Control both become XK_Control_L, pressed once when both are set. A family bit
  // without a side means the left key; with the right side's bit it means the right key alone. The
  // vectors are compared in order, so Shift must come before Control.
  const Case cases[] = {
      {0, {}},
      {keys::flag::anyCommand, {XK_Control_L}},
      {keys::flag::anyShift, {XK_Shift_L}},
      {keys::flag::rightShift | keys::flag::anyShift, {XK_Shift_R}},
      {keys::flag::leftShift | keys::flag::rightShift, {XK_Shift_R, XK_Shift_L}},
      {keys::flag::anyCommand | keys::flag::anyShift, {XK_Shift_L, XK_Control_L}},
      {keys::flag::anyCommand | keys::flag::anyControl, {XK_Control_L}},
      {keys::flag::anyOption, {XK_Alt_L}},
      {keys::flag::fn, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(modifierKeysymsFor(c.flags), c.keysyms) << std::hex << c.flags;
}

TEST(TextKeysymsTest, OneKeysymPerCharacter) {
  const std::u16string text = u"a~\u00e9\u20ac\U0001F600\n\t" + std::u16string(1, char16_t{0xD800}) + u"z";
  const std::vector<KeySym> expected = {XK_a,      XK_asciitilde, XK_eacute, 0x10020AC, 0x101F600,
                                        XK_Return, XK_Tab,        0x100FFFD, XK_z};
  EXPECT_EQ(keysymsForText(text), expected);
  EXPECT_EQ(keysymsForText(std::u16string(1, char16_t{0xDE00})), std::vector<KeySym>{0x100FFFD});
}

TEST(KeyboardStateTest, TracksKeysAndModifiersIntoEvents) {
  KeyboardState state;
  // Each call changes the shared state, so the order of the steps below matters. The last argument
  // of update, the server's own repeat mark, is false here: an expected repeat must come from the
  // state noticing that the key is already down.
  auto expect = [&](KeyCode code, KeySym name, bool down, TapEventType type, std::int64_t keyCode, std::uint64_t flags,
                    bool repeat) {
    SCOPED_TRACE(testing::Message() << "keycode " << int{code} << (down ? " down" : " up"));
    auto event = state.update(code, name, down, false);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, type);
    EXPECT_EQ(event->keyCode, keyCode);
    EXPECT_EQ(event->flags, flags);
    EXPECT_EQ(event->autorepeat, repeat);
  };
  // The flags already include the key that is going down: 0x2 for the left Shift plus 0x20000 for
  // its family.
  expect(50, XK_Shift_L, true, TapEventType::flagsChanged, 56, 0x20002, false);
  expect(38, XK_a, true, TapEventType::keyDown, 0, 0x20002, false);
  expect(38, XK_a, true, TapEventType::keyDown, 0, 0x20002, true);
  expect(38, XK_a, false, TapEventType::keyUp, 0, 0x20002, false);
  EXPECT_FALSE(state.update(38, XK_a, false, false)) << "a second release";
  expect(151, XF86XK_WakeUp, true, TapEventType::flagsChanged, 63, 0x820002, false);
  // Releasing Shift takes both its bits out of 0x820002, and the other modifier's 0x800000 stays.
  expect(50, XK_Shift_L, false, TapEventType::flagsChanged, 56, 0x800000, false);
  expect(172, XF86XK_AudioPlay, true, TapEventType::keyDown, kUnknownKeyBase + 172, 0x800000, false);
  EXPECT_TRUE(state.update(172, XF86XK_AudioPlay, true, true)->autorepeat) << "the server says it repeats";

  // reset replaces what was held: the earlier modifier's bit is gone and only the right Control
  // counts, 0x2000 + 0x40000.
  state.reset({{105, XK_Control_R}});
  EXPECT_EQ(state.flags(), 0x42000u);
  expect(105, XK_Control_R, false, TapEventType::flagsChanged, 62, 0, false);
}

}  // namespace
}  // namespace linuxdesktop
