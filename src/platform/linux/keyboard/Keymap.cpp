/*
 * Keeps a local copy of the server's keycode table, which lookups read until the next reload. Only
 * reload and heldKeys ask the server.
 */
#include "platform/linux/keyboard/Keymap.h"

namespace linuxdesktop {

Keymap::Keymap(Display* display) : display_(display) { reload(); }

void Keymap::reload() {
  XDisplayKeycodes(display_, &min_, &max_);
  KeySym* keysyms = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_), max_ - min_ + 1, &width_);
  if (keysyms == nullptr) {
    // With width 0, keysym returns NoSymbol before it indexes the empty table.
    width_ = 0;
    keysyms_.clear();
    return;
  }
  keysyms_.assign(keysyms, keysyms + static_cast<std::size_t>(width_) * static_cast<std::size_t>(max_ - min_ + 1));
  XFree(keysyms);
}

KeySym Keymap::keysym(KeyCode code, int level) const {
  if (code < min_ || code > max_ || level >= width_) return NoSymbol;
  // One row of width_ keysyms per keycode: with min_ 8 and width_ 4, code 10 at level 1 is entry
  // 9.
  return keysyms_[static_cast<std::size_t>((code - min_) * width_ + level)];
}

KeySym Keymap::name(KeyCode code) const {
  for (int level = 0; level < width_; ++level)
    if (KeySym found = keysym(code, level); found != NoSymbol) return found;
  return NoSymbol;
}

bool Keymap::unmapped(KeyCode code) const { return code >= min_ && code <= max_ && name(code) == NoSymbol; }

std::map<KeyCode, KeySym> Keymap::heldKeys() const {
  // One bit per keycode: code 50 is bit 2 of byte 6.
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  std::map<KeyCode, KeySym> held;
  for (int code = 0; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) held[static_cast<KeyCode>(code)] = name(static_cast<KeyCode>(code));
  return held;
}

std::optional<Keymap::Key> Keymap::find(KeySym wanted, const std::function<bool(KeyCode)>& usable) const {
  // Level is the outer loop, so an unshifted key anywhere wins over a shifted one with a lower
  // keycode.
  for (int level = 0; level < 2; ++level)
    for (int code = min_; code <= max_; ++code)
      if (keysym(static_cast<KeyCode>(code), level) == wanted && usable(static_cast<KeyCode>(code)))
        return Key{static_cast<KeyCode>(code), level == 1};
  return std::nullopt;
}

}  // namespace linuxdesktop
