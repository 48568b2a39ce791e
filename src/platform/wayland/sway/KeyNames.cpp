/*
 * Turns key codes and modifier bits into the names sway binds by: the shared key table gives a
 * keysym, and xkbcommon gives that keysym's name.
 */
#include "platform/wayland/sway/KeyNames.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"

namespace waylanddesktop::sway {

namespace {

std::optional<std::string> nameOf(KeySym keysym) {
  char name[64];
  // An invalid keysym gives a negative result, and the buffer must not then be read as a name.
  if (xkb_keysym_get_name(static_cast<xkb_keysym_t>(keysym), name, sizeof name) <= 0) return std::nullopt;
  return std::string(name);
}

}  // namespace

std::optional<std::string> keyName(keys::KeyCode code) {
  std::optional<KeySym> keysym = linuxdesktop::keysymForVirtualKeyCode(code);
  return keysym ? nameOf(*keysym) : std::nullopt;
}

std::vector<std::string> modifierKeyNames(keys::Flags bit) {
  std::vector<std::string> names;
  for (KeySym keysym : linuxdesktop::keysymsOfModifier(bit)) {
    if (auto name = nameOf(keysym)) names.push_back(*name);
  }
  return names;
}

}  // namespace waylanddesktop::sway
