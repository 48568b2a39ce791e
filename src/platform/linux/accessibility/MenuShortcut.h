#pragma once
// A menu item's keyboard shortcut, read from an AT-SPI action key binding
// ("mnemonic;sequence;accelerator", e.g. ";;<Primary>v"), in the terms of the
// seam's menu item key and modifiers. Control plays the
// part of the Command key: "<Control>v" is "V" with no modifiers. Where the
// keys go to a terminal, Control with Shift does too: Control and a letter
// belong to the program in the terminal there, so terminals bind their own
// commands to Shift+Control ("<Control><Shift>v" is their Paste).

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

// An accelerator as written: its key's character and the modifiers it names,
// Control apart from the others (kMenuModifierShift, kMenuModifierOption for
// Alt, kMenuModifierControl for Super).
struct Accelerator {
  std::optional<std::u16string> character;  // absent for keys that type nothing, such as F5
  bool control = false;
  std::int64_t others = 0;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// Absent when the binding holds no accelerator or one this cannot read.
std::optional<Accelerator> acceleratorOf(std::string_view binding);

// Where the keys of a menu item's shortcut go: the application's own
// widgets, or a terminal in it (its focused element).
enum class KeyTarget { application, terminal };

struct MenuShortcut {
  std::optional<std::u16string> character;
  std::int64_t modifiers = 0;
  friend bool operator==(const MenuShortcut&, const MenuShortcut&) = default;
};

// Whether the shortcut depends on where the keys go (Control with Shift).
bool dependsOnKeyTarget(const Accelerator& accelerator);
MenuShortcut menuShortcut(const Accelerator& accelerator, KeyTarget target);

}  // namespace linuxdesktop
