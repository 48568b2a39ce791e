#pragma once
// The names sway binds keys by: XKB keysym names, read off the key table of
// both Linux backends (platform/shared/keyboard), so that a key code means
// the same key to the X11 tap, the Wayland injector and sway.

#include <optional>
#include <string>
#include <vector>

#include "base/keys/Keys.h"

namespace waylanddesktop::sway {

// The key a virtual key code stands for (F7, space, KP_Enter); absent for a
// code the table does not name.
std::optional<std::string> keyName(keys::KeyCode code);

// The keys that hold one side-specific modifier bit (Control_R; Alt_L and
// Meta_L; XF86Fn and XF86WakeUp for the Fn bit); none for other bits.
std::vector<std::string> modifierKeyNames(keys::Flags bit);

}  // namespace waylanddesktop::sway
