#pragma once
// The keyboard's one vocabulary: virtual key codes (the key positions of the
// ANSI layout), the bits of the 64-bit flags word, the modifier families and
// the names a shortcut string may use. The chord grammar, the recorder, every
// backend's key translation and the tests take their codes, bits and names
// from here; nothing else writes them down.

#include <array>
#include <cstdint>
#include <string_view>

namespace keys {

using KeyCode = std::int64_t;
using Flags = std::uint64_t;

// Virtual key codes. The codes between the letters follow the ANSI layout's
// rows, not the alphabet.
namespace code {
inline constexpr KeyCode a = 0, s = 1, d = 2, f = 3, h = 4, g = 5, z = 6, x = 7, c = 8, v = 9;
inline constexpr KeyCode isoSection = 10;
inline constexpr KeyCode b = 11, q = 12, w = 13, e = 14, r = 15, y = 16, t = 17;
inline constexpr KeyCode digit1 = 18, digit2 = 19, digit3 = 20, digit4 = 21, digit6 = 22, digit5 = 23;
inline constexpr KeyCode equal = 24, digit9 = 25, digit7 = 26, minus = 27, digit8 = 28, digit0 = 29;
inline constexpr KeyCode rightBracket = 30, o = 31, u = 32, leftBracket = 33, i = 34, p = 35;
inline constexpr KeyCode returnKey = 36, l = 37, j = 38, quote = 39, k = 40, semicolon = 41, backslash = 42;
inline constexpr KeyCode comma = 43, slash = 44, n = 45, m = 46, period = 47;
inline constexpr KeyCode tab = 48, space = 49, grave = 50, backspace = 51, escape = 53;
// The modifier keys.
inline constexpr KeyCode rightCommand = 54, leftCommand = 55, leftShift = 56, capsLock = 57, leftOption = 58;
inline constexpr KeyCode leftControl = 59, rightShift = 60, rightOption = 61, rightControl = 62, fn = 63;
inline constexpr KeyCode f17 = 64, keypadDecimal = 65, keypadMultiply = 67, keypadPlus = 69, keypadClear = 71;
inline constexpr KeyCode volumeUp = 72, volumeDown = 73, mute = 74;
inline constexpr KeyCode keypadDivide = 75, keypadEnter = 76, keypadMinus = 78, f18 = 79, f19 = 80, keypadEquals = 81;
inline constexpr KeyCode keypad0 = 82, keypad1 = 83, keypad2 = 84, keypad3 = 85, keypad4 = 86, keypad5 = 87;
inline constexpr KeyCode keypad6 = 88, keypad7 = 89, f20 = 90, keypad8 = 91, keypad9 = 92;
inline constexpr KeyCode f5 = 96, f6 = 97, f7 = 98, f3 = 99, f8 = 100, f9 = 101, f11 = 103, f13 = 105, f16 = 106;
inline constexpr KeyCode f14 = 107, f10 = 109, menu = 110, f12 = 111, f15 = 113, insert = 114, home = 115;
inline constexpr KeyCode pageUp = 116, forwardDelete = 117, f4 = 118, end = 119, f2 = 120, pageDown = 121, f1 = 122;
inline constexpr KeyCode leftArrow = 123, rightArrow = 124, downArrow = 125, upArrow = 126;
}  // namespace code

// Bits of the flags word. Shortcuts look only at the side-specific bits and
// Fn; each side's bit comes with its family's side-independent bit.
namespace flag {
inline constexpr Flags leftControl = 0x1, leftShift = 0x2, rightShift = 0x4, leftCommand = 0x8;
inline constexpr Flags rightCommand = 0x10, leftOption = 0x20, rightOption = 0x40, rightControl = 0x2000;
inline constexpr Flags capsLock = 0x10000;
inline constexpr Flags anyShift = 0x20000, anyControl = 0x40000, anyOption = 0x80000, anyCommand = 0x100000;
inline constexpr Flags fn = 0x800000;
}  // namespace flag

// A modifier family: its name in a shortcut string, the names of its sides,
// each side's bit and key, and the side-independent bit. Fn has one key and
// one bit, and no sides.
struct Family {
  std::string_view name;
  std::string_view leftName, rightName;
  Flags left, right, independent;
  KeyCode leftKey, rightKey;
  constexpr Flags both() const { return left | right; }
  constexpr bool sided() const { return left != right; }
};

// In the order shortcut strings name them.
inline constexpr auto families = std::to_array<Family>({
    {"Control", "LeftControl", "RightControl", flag::leftControl, flag::rightControl, flag::anyControl,
     code::leftControl, code::rightControl},
    {"Shift", "LeftShift", "RightShift", flag::leftShift, flag::rightShift, flag::anyShift, code::leftShift,
     code::rightShift},
    {"Option", "LeftOption", "RightOption", flag::leftOption, flag::rightOption, flag::anyOption, code::leftOption,
     code::rightOption},
    {"Command", "LeftCommand", "RightCommand", flag::leftCommand, flag::rightCommand, flag::anyCommand,
     code::leftCommand, code::rightCommand},
    {"Fn", "", "", flag::fn, flag::fn, flag::fn, code::fn, code::fn},
});
inline constexpr const Family& control = families[0];
inline constexpr const Family& shift = families[1];
inline constexpr const Family& option = families[2];
inline constexpr const Family& command = families[3];
inline constexpr const Family& function = families[4];

// Every family's side-specific bits: the only ones a shortcut looks at.
inline constexpr Flags modifierMask = [] {
  Flags mask = 0;
  for (const Family& family : families) mask |= family.both();
  return mask;
}();
static_assert(modifierMask == 0x80207F);

// The keys a shortcut string can name; every other key cannot be part of a
// shortcut. No two share a code, so the table reads both ways.
struct NamedKey {
  std::string_view name;
  KeyCode code;
};
inline constexpr auto namedKeys = std::to_array<NamedKey>({
    {"A", code::a},         {"S", code::s},           {"D", code::d},          {"F", code::f},
    {"H", code::h},         {"G", code::g},           {"Z", code::z},          {"X", code::x},
    {"C", code::c},         {"V", code::v},           {"B", code::b},          {"Q", code::q},
    {"W", code::w},         {"E", code::e},           {"R", code::r},          {"Y", code::y},
    {"T", code::t},         {"1", code::digit1},      {"2", code::digit2},     {"3", code::digit3},
    {"4", code::digit4},    {"6", code::digit6},      {"5", code::digit5},     {"9", code::digit9},
    {"7", code::digit7},    {"8", code::digit8},      {"0", code::digit0},     {"O", code::o},
    {"U", code::u},         {"I", code::i},           {"P", code::p},          {"Enter", code::returnKey},
    {"L", code::l},         {"J", code::j},           {"K", code::k},          {"N", code::n},
    {"M", code::m},         {"Tab", code::tab},       {"Space", code::space},  {"F1", code::f1},
    {"F2", code::f2},       {"F3", code::f3},         {"F4", code::f4},        {"F5", code::f5},
    {"F6", code::f6},       {"F7", code::f7},         {"F8", code::f8},        {"F9", code::f9},
    {"F10", code::f10},     {"F11", code::f11},       {"F12", code::f12},
});

}  // namespace keys
