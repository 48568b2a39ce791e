#pragma once
// The keymap our virtual keyboard types with: the full keymap libxkbcommon
// compiles from the configured layout (XKB_DEFAULT_* or us), so that every
// character of the layout is typed on its own key with its own modifiers,
// and the layout's spare key codes (those without symbols, below 256 so that
// Xwayland's X clients can have them too) for the characters it lacks.

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace waylanddesktop {

// A key of the keymap (an XKB key code: evdev + 8) and the modifier mask
// that selects the wanted level.
struct KeyStroke {
  xkb_keycode_t keycode = 0;
  std::uint32_t modifiers = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

class Keymap {
 public:
  // Null when libxkbcommon cannot compile the configured layout.
  static std::unique_ptr<Keymap> compile();
  ~Keymap();
  Keymap(const Keymap&) = delete;
  Keymap& operator=(const Keymap&) = delete;

  // The layout's own key for keysym on the first layout, among the keys X
  // clients can have too (up to 255), the lowest level first; absent when
  // the layout has none.
  std::optional<KeyStroke> find(xkb_keysym_t keysym) const;
  // Key codes the layout leaves empty, lowest first; not 8, which stands for
  // the evdev code 0 that some toolkits drop.
  const std::vector<xkb_keycode_t>& spareKeycodes() const { return spare_; }
  // The keymap's text, with the given spare keys holding a keysym on each of
  // their two levels (without and with Shift).
  using SpareKeyLevels = std::pair<xkb_keycode_t, std::array<xkb_keysym_t, 2>>;
  std::string text(const std::vector<SpareKeyLevels>& spareKeys) const;

  std::uint32_t shift() const { return shift_; }
  std::uint32_t control() const { return control_; }
  std::uint32_t alt() const { return alt_; }
  std::uint32_t super() const { return super_; }

 private:
  Keymap(xkb_context* context, xkb_keymap* keymap);
  std::uint32_t mask(const char* name) const;

  xkb_context* context_;
  xkb_keymap* keymap_;
  std::string text_;
  std::vector<xkb_keycode_t> spare_;
  std::uint32_t shift_ = 0;
  std::uint32_t control_ = 0;
  std::uint32_t alt_ = 0;
  std::uint32_t super_ = 0;
};

}  // namespace waylanddesktop
