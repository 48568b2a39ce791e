#pragma once
// A menu item's keyboard shortcut, read from an AT-SPI action key binding
// ("mnemonic;sequence;accelerator", e.g. ";;<Primary>v"), in the terms of the
// seam's "AXMenuItemCmdChar" and "AXMenuItemCmdModifiers". Control plays the
// part of the Command key: "<Control>v" is "V" with no modifiers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linuxdesktop {

// The bits of the modifiers value (none set: Command alone).
inline constexpr std::int64_t kMenuModifierShift = 1 << 0;
inline constexpr std::int64_t kMenuModifierOption = 1 << 1;
inline constexpr std::int64_t kMenuModifierControl = 1 << 2;
inline constexpr std::int64_t kMenuModifierNoCommand = 1 << 3;

struct MenuShortcut {
  std::optional<std::u16string> character;  // absent for keys that type nothing, such as F5
  std::int64_t modifiers = 0;
  friend bool operator==(const MenuShortcut&, const MenuShortcut&) = default;
};

// Absent when the binding holds no accelerator or one this cannot read.
std::optional<MenuShortcut> menuShortcut(std::string_view binding);

}  // namespace linuxdesktop
