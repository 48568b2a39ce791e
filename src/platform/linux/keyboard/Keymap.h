#pragma once
// A snapshot of the core keyboard mapping: which keysyms each keycode holds
// on its first two levels (the second reached with Shift).

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace linuxdesktop {

class Keymap {
 public:
  explicit Keymap(Display* display);
  void reload();

  int minKeycode() const { return min_; }
  int maxKeycode() const { return max_; }
  KeySym keysym(KeyCode code, int level) const;
  // What a key is named by: its first level, or else its first keysym.
  KeySym name(KeyCode code) const;
  bool unmapped(KeyCode code) const;
  // The keys the server holds down now, by keycode, with their names.
  std::map<KeyCode, KeySym> heldKeys() const;

  struct Key {
    KeyCode code;
    bool shift;
  };
  // The key that types keysym, on the first level if any key has it there;
  // only keycodes that usable accepts are considered.
  std::optional<Key> find(KeySym keysym, const std::function<bool(KeyCode)>& usable) const;

 private:
  Display* display_;
  int min_ = 8, max_ = 255, width_ = 0;
  std::vector<KeySym> keysyms_;  // width_ per keycode, from min_
};

}  // namespace linuxdesktop
