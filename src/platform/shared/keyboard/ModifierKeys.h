#pragma once
// Modifier keys and the flags word, for both Linux backends (XKB keysyms
// are X's). On Linux, Super is Command and Alt is Option. Fn is a modifier only where the keymap has a key for it (XF86Fn,
// or XF86WakeUp, which many laptops send for Fn); most keyboards handle Fn in
// their firmware and X never sees it.

#include <X11/X.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace linuxdesktop {

struct ModifierKey {
  std::int64_t keyCode;  // virtual key code
  std::uint64_t bit;     // its side-specific bit of the flags word (Fn: its only bit)
};

// Absent for keysyms that are not modifiers.
std::optional<ModifierKey> modifierKey(KeySym keysym);

// Every keysym read as the modifier of one side-specific bit (Fn: its bit),
// in the order of the table: Alt_L and Meta_L for the left Option.
std::vector<KeySym> keysymsOfModifier(std::uint64_t bit);

// The flags word for the side-specific bits held: each side-specific bit
// brings its family's device-independent bit, as on macOS.
std::uint64_t flagsWord(std::uint64_t sideBits);

// The modifier keys that give a posted event its flags, left side unless a
// right-side bit asks otherwise. Command and Control both press Control: the
// Linux shortcut modifier (Control+V pastes). Fn presses nothing.
std::vector<KeySym> modifierKeysymsFor(std::uint64_t flags);

}  // namespace linuxdesktop
