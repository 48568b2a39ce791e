#pragma once
// X keysyms as virtual key codes: the key positions of the ANSI layout that
// the rest of the system speaks. One table for both Linux backends: XKB
// keysyms are X's, and sway binds keys by their names. A key is named by the keysym of its first
// level in the first group, so Shift+a is still key 0 ("A").

#include <X11/X.h>

#include <cstdint>
#include <optional>

namespace linuxdesktop {

// Keys without a virtual key code get one outside 0..127 that still tells
// them apart: this base plus their X keycode.
inline constexpr std::int64_t kUnknownKeyBase = 0x10000;

// The virtual key code of a non-modifier key; absent for keysyms that have none.
std::optional<std::int64_t> virtualKeyCode(KeySym keysym);

// The keysym that types a virtual key code when posted; absent when none does.
std::optional<KeySym> keysymForVirtualKeyCode(std::int64_t keyCode);

}  // namespace linuxdesktop
