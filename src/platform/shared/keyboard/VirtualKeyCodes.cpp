/*
 * Translates between X keysyms and virtual key codes through one constant table, searched from the
 * top in both directions. Several keysyms may lead to one code, as XK_KP_7 and XK_KP_Home both
 * lead to code::keypad7, but a code leads back only to the first row that has it, so the order of
 * such rows matters. Letters are listed in lower case alone, and virtualKeyCode folds case before
 * it searches. No state is kept, and no display connection is needed.
 */
#include "platform/shared/keyboard/VirtualKeyCodes.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

#include "base/keys/Keys.h"

namespace linuxdesktop {

namespace {

namespace code = keys::code;

// One row of the table. A second row with the same code adds another keysym for that key; a second
// row with the same keysym would never be reached by virtualKeyCode.
struct Entry {
  KeySym keysym;
  keys::KeyCode keyCode;
};

// Where a code has several keysyms, the first one is what posting presses.
// Keypad keys are listed with both their Num Lock levels, because the first
// level (what a key is named by) is the navigation keysym.
constexpr auto kTable = std::to_array<Entry>({
    {XK_a, code::a},
    {XK_s, code::s},
    {XK_d, code::d},
    {XK_f, code::f},
    {XK_h, code::h},
    {XK_g, code::g},
    {XK_z, code::z},
    {XK_x, code::x},
    {XK_c, code::c},
    {XK_v, code::v},
    {XK_less, code::isoSection},
    {XK_b, code::b},
    {XK_q, code::q},
    {XK_w, code::w},
    {XK_e, code::e},
    {XK_r, code::r},
    {XK_y, code::y},
    {XK_t, code::t},
    {XK_1, code::digit1},
    {XK_2, code::digit2},
    {XK_3, code::digit3},
    {XK_4, code::digit4},
    {XK_6, code::digit6},
    {XK_5, code::digit5},
    {XK_equal, code::equal},
    {XK_9, code::digit9},
    {XK_7, code::digit7},
    {XK_minus, code::minus},
    {XK_8, code::digit8},
    {XK_0, code::digit0},
    {XK_bracketright, code::rightBracket},
    {XK_o, code::o},
    {XK_u, code::u},
    {XK_bracketleft, code::leftBracket},
    {XK_i, code::i},
    {XK_p, code::p},
    {XK_Return, code::returnKey},
    {XK_l, code::l},
    {XK_j, code::j},
    {XK_apostrophe, code::quote},
    {XK_k, code::k},
    {XK_semicolon, code::semicolon},
    {XK_backslash, code::backslash},
    {XK_comma, code::comma},
    {XK_slash, code::slash},
    {XK_n, code::n},
    {XK_m, code::m},
    {XK_period, code::period},
    {XK_Tab, code::tab},
    {XK_ISO_Left_Tab, code::tab},
    {XK_space, code::space},
    {XK_grave, code::grave},
    {XK_BackSpace, code::backspace},
    {XK_Escape, code::escape},
    {XK_F17, code::f17},
    {XK_KP_Decimal, code::keypadDecimal},
    {XK_KP_Delete, code::keypadDecimal},
    {XK_KP_Multiply, code::keypadMultiply},
    {XK_KP_Add, code::keypadPlus},
    {XK_Num_Lock, code::keypadClear},
    {XF86XK_AudioRaiseVolume, code::volumeUp},
    {XF86XK_AudioLowerVolume, code::volumeDown},
    {XF86XK_AudioMute, code::mute},
    {XK_KP_Divide, code::keypadDivide},
    {XK_KP_Enter, code::keypadEnter},
    {XK_KP_Subtract, code::keypadMinus},
    {XK_F18, code::f18},
    {XK_F19, code::f19},
    {XK_KP_Equal, code::keypadEquals},
    {XK_KP_0, code::keypad0},
    {XK_KP_Insert, code::keypad0},
    {XK_KP_1, code::keypad1},
    {XK_KP_End, code::keypad1},
    {XK_KP_2, code::keypad2},
    {XK_KP_Down, code::keypad2},
    {XK_KP_3, code::keypad3},
    {XK_KP_Next, code::keypad3},
    {XK_KP_4, code::keypad4},
    {XK_KP_Left, code::keypad4},
    {XK_KP_5, code::keypad5},
    {XK_KP_Begin, code::keypad5},
    {XK_KP_6, code::keypad6},
    {XK_KP_Right, code::keypad6},
    {XK_KP_7, code::keypad7},
    {XK_KP_Home, code::keypad7},
    {XK_F20, code::f20},
    {XK_KP_8, code::keypad8},
    {XK_KP_Up, code::keypad8},
    {XK_KP_9, code::keypad9},
    {XK_KP_Prior, code::keypad9},
    {XK_F5, code::f5},
    {XK_F6, code::f6},
    {XK_F7, code::f7},
    {XK_F3, code::f3},
    {XK_F8, code::f8},
    {XK_F9, code::f9},
    {XK_F11, code::f11},
    {XK_F13, code::f13},
    {XK_F16, code::f16},
    {XK_F14, code::f14},
    {XK_F10, code::f10},
    {XK_Menu, code::menu},
    {XK_F12, code::f12},
    {XK_F15, code::f15},
    {XK_Insert, code::insert},
    {XK_Home, code::home},
    {XK_Prior, code::pageUp},
    {XK_Delete, code::forwardDelete},
    {XK_F4, code::f4},
    {XK_End, code::end},
    {XK_F2, code::f2},
    {XK_Next, code::pageDown},
    {XK_F1, code::f1},
    {XK_Left, code::leftArrow},
    {XK_Right, code::rightArrow},
    {XK_Down, code::downArrow},
    {XK_Up, code::upArrow},
});

}  // namespace

// Only letter case is folded: XK_A becomes XK_a and finds code::a, but XK_exclam does not become
// XK_1 and has no row. Callers therefore have to pass the keysym of the key's first level, not the
// one Shift gives.
std::optional<std::int64_t> virtualKeyCode(KeySym keysym) {
  KeySym lower = keysym, upper = keysym;
  // Fills in both forms, of which only lower is used. A keysym without case, such as XK_F5, comes
  // back unchanged.
  XConvertCase(keysym, &lower, &upper);
  auto found = std::ranges::find(kTable, lower, &Entry::keysym);
  if (found == kTable.end()) return std::nullopt;
  return found->keyCode;
}

// The way back does not always return the keysym that led to the code: XK_KP_Home gives
// code::keypad7, which gives XK_KP_7, and XK_ISO_Left_Tab comes back as XK_Tab. Letters come back
// in lower case, so a capital needs Shift from the caller.
std::optional<KeySym> keysymForVirtualKeyCode(std::int64_t keyCode) {
  auto found = std::ranges::find(kTable, keyCode, &Entry::keyCode);
  if (found == kTable.end()) return std::nullopt;
  return found->keysym;
}

}  // namespace linuxdesktop
