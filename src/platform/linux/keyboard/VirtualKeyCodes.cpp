/*
 * Maps X keysyms to macOS virtual key codes and back through one table, searched from the top in
 * both directions. Each keysym stands in it once, while a key code may have several, so the way
 * back depends on the order of the entries. Modifier keys are not listed here; ModifierKeys.cpp
 * has their codes. Both functions answer nullopt for what the table lacks, and callers must test
 * for that rather than for zero, because XK_a has the code 0.
 */
#include "platform/linux/keyboard/VirtualKeyCodes.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace linuxdesktop {

namespace {

struct Entry {
  KeySym keysym;
  std::int64_t keyCode;
};

// Where a code has several keysyms, the first one is what posting presses.
// Keypad keys are listed with both their Num Lock levels, because the first
// level (what a key is named by) is the navigation keysym.
constexpr auto kTable = std::to_array<Entry>({
    {XK_a, 0},
    {XK_s, 1},
    {XK_d, 2},
    {XK_f, 3},
    {XK_h, 4},
    {XK_g, 5},
    {XK_z, 6},
    {XK_x, 7},
    {XK_c, 8},
    {XK_v, 9},
    {XK_less, 10},
    {XK_b, 11},
    {XK_q, 12},
    {XK_w, 13},
    {XK_e, 14},
    {XK_r, 15},
    {XK_y, 16},
    {XK_t, 17},
    {XK_1, 18},
    {XK_2, 19},
    {XK_3, 20},
    {XK_4, 21},
    {XK_6, 22},
    {XK_5, 23},
    {XK_equal, 24},
    {XK_9, 25},
    {XK_7, 26},
    {XK_minus, 27},
    {XK_8, 28},
    {XK_0, 29},
    {XK_bracketright, 30},
    {XK_o, 31},
    {XK_u, 32},
    {XK_bracketleft, 33},
    {XK_i, 34},
    {XK_p, 35},
    {XK_Return, 36},
    {XK_l, 37},
    {XK_j, 38},
    {XK_apostrophe, 39},
    {XK_k, 40},
    {XK_semicolon, 41},
    {XK_backslash, 42},
    {XK_comma, 43},
    {XK_slash, 44},
    {XK_n, 45},
    {XK_m, 46},
    {XK_period, 47},
    {XK_Tab, 48},
    {XK_ISO_Left_Tab, 48},
    {XK_space, 49},
    {XK_grave, 50},
    {XK_BackSpace, 51},
    {XK_Escape, 53},
    {XK_F17, 64},
    {XK_KP_Decimal, 65},
    {XK_KP_Delete, 65},
    {XK_KP_Multiply, 67},
    {XK_KP_Add, 69},
    {XK_Num_Lock, 71},
    {XF86XK_AudioRaiseVolume, 72},
    {XF86XK_AudioLowerVolume, 73},
    {XF86XK_AudioMute, 74},
    {XK_KP_Divide, 75},
    {XK_KP_Enter, 76},
    {XK_KP_Subtract, 78},
    {XK_F18, 79},
    {XK_F19, 80},
    {XK_KP_Equal, 81},
    {XK_KP_0, 82},
    {XK_KP_Insert, 82},
    {XK_KP_1, 83},
    {XK_KP_End, 83},
    {XK_KP_2, 84},
    {XK_KP_Down, 84},
    {XK_KP_3, 85},
    {XK_KP_Next, 85},
    {XK_KP_4, 86},
    {XK_KP_Left, 86},
    {XK_KP_5, 87},
    {XK_KP_Begin, 87},
    {XK_KP_6, 88},
    {XK_KP_Right, 88},
    {XK_KP_7, 89},
    {XK_KP_Home, 89},
    {XK_F20, 90},
    {XK_KP_8, 91},
    {XK_KP_Up, 91},
    {XK_KP_9, 92},
    {XK_KP_Prior, 92},
    {XK_F5, 96},
    {XK_F6, 97},
    {XK_F7, 98},
    {XK_F3, 99},
    {XK_F8, 100},
    {XK_F9, 101},
    {XK_F11, 103},
    {XK_F13, 105},
    {XK_F16, 106},
    {XK_F14, 107},
    {XK_F10, 109},
    {XK_Menu, 110},
    {XK_F12, 111},
    {XK_F15, 113},
    {XK_Insert, 114},
    {XK_Home, 115},
    {XK_Prior, 116},
    {XK_Delete, 117},
    {XK_F4, 118},
    {XK_End, 119},
    {XK_F2, 120},
    {XK_Next, 121},
    {XK_F1, 122},
    {XK_Left, 123},
    {XK_Right, 124},
    {XK_Down, 125},
    {XK_Up, 126},
});

}  // namespace

std::optional<std::int64_t> virtualKeyCode(KeySym keysym) {
  KeySym lower = keysym, upper = keysym;
  // The table holds letters in lower case only: XK_A becomes XK_a and gives 0. Other shifted
  // symbols are not folded, so XK_exclam finds nothing although XK_1 gives 18.
  XConvertCase(keysym, &lower, &upper);
  auto found = std::ranges::find(kTable, lower, &Entry::keysym);
  if (found == kTable.end()) return std::nullopt;
  return found->keyCode;
}

std::optional<KeySym> keysymForVirtualKeyCode(std::int64_t keyCode) {
  // The first match wins: 48 gives XK_Tab, not XK_ISO_Left_Tab, and 82 gives XK_KP_0, not
  // XK_KP_Insert. A keysym may therefore come back as another one after a round trip through its
  // code. An entry added for a code already listed belongs below the one that posting should
  // press.
  auto found = std::ranges::find(kTable, keyCode, &Entry::keyCode);
  if (found == kTable.end()) return std::nullopt;
  return found->keysym;
}

}  // namespace linuxdesktop
