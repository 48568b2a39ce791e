#include "core/shortcuts/KeyChord.h"

#include <utility>

namespace core {

namespace {

// Both sides' bits of the family the modifier mask belongs to.
std::uint64_t familyBits(std::uint64_t mask) {
  for (const KeyChord::Family& family : KeyChord::families()) {
    std::uint64_t bits = family.left | family.right;
    if (mask & bits) return bits;
  }
  std::unreachable();  // every mask of the modifiers table lies in a family
}

}  // namespace

std::string_view KeyChord::text(Failure failure) {
  switch (failure) {
    case Failure::invalidShortcut: return "invalidShortcut";
  }
  std::unreachable();
}

const std::vector<KeyChord::Family>& KeyChord::families() {
  static const std::vector<Family> table = {
      {"Control", 0x1, 0x2000}, {"Shift", 0x2, 0x4}, {"Option", 0x20, 0x40}, {"Command", 0x8, 0x10}, {"Fn", fn, fn},
  };
  return table;
}

const std::map<std::string_view, std::uint64_t>& KeyChord::modifiers() {
  static const std::map<std::string_view, std::uint64_t> table = {
      {"Control", 0x2001}, {"LeftControl", 0x1},  {"RightControl", 0x2000}, {"Shift", 0x6},
      {"LeftShift", 0x2},  {"RightShift", 0x4},   {"Option", 0x60},         {"LeftOption", 0x20},
      {"RightOption", 0x40}, {"Command", 0x18},   {"LeftCommand", 0x8},     {"RightCommand", 0x10},
      {"Fn", fn},
  };
  return table;
}

// The ANSI layout's key positions; keys without a name here cannot be part of a shortcut.
const std::map<std::string_view, std::int64_t>& KeyChord::keyCodes() {
  static const std::map<std::string_view, std::int64_t> table = {
      {"A", 0},       {"S", 1},      {"D", 2},     {"F", 3},     {"H", 4},     {"G", 5},     {"Z", 6},
      {"X", 7},       {"C", 8},      {"V", 9},     {"B", 11},    {"Q", 12},    {"W", 13},    {"E", 14},
      {"R", 15},      {"Y", 16},     {"T", 17},    {"1", 18},    {"2", 19},    {"3", 20},    {"4", 21},
      {"6", 22},      {"5", 23},     {"9", 25},    {"7", 26},    {"8", 28},    {"0", 29},    {"O", 31},
      {"U", 32},      {"I", 34},     {"P", 35},    {"Enter", 36}, {"L", 37},   {"J", 38},    {"K", 40},
      {"N", 45},      {"M", 46},     {"Tab", 48},  {"Space", 49}, {"F1", 122}, {"F2", 120},  {"F3", 99},
      {"F4", 118},    {"F5", 96},    {"F6", 97},   {"F7", 98},   {"F8", 100},  {"F9", 101},  {"F10", 109},
      {"F11", 103},   {"F12", 111},
  };
  return table;
}

std::expected<KeyChord, KeyChord::Failure> KeyChord::parse(std::string_view text) {
  KeyChord chord;
  auto take = [&chord](std::string_view piece) {
    if (auto modifier = modifiers().find(piece); modifier != modifiers().end()) {
      std::uint64_t mask = modifier->second;
      // One name per family: "Shift+LeftShift" or "LeftShift+RightShift" say
      // nothing one name could not. A repeated name falls under this too, as
      // every named mask is already in allowed.
      if (chord.allowed_ & familyBits(mask)) return false;
      chord.required_.push_back(mask);
      chord.allowed_ |= mask;
      return true;
    }
    if (auto key = keyCodes().find(piece); key != keyCodes().end()) {
      if (chord.keyCode_) return false;
      chord.keyCode_ = key->second;
      return true;
    }
    return false;
  };

  // Every "+" splits, so empty pieces ("Fn+", "+", "") reach take() and fail there.
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = text.find('+', start);
    if (!take(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start))) {
      return std::unexpected(Failure::invalidShortcut);
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (chord.required_.empty()) return std::unexpected(Failure::invalidShortcut);
  return chord;
}

}  // namespace core
