#include "platform/linux/accessibility/MenuShortcut.h"

#include <X11/Xlib.h>
#include <glib.h>

#include <array>
#include <string>
#include <utility>

#include "base/text/Text.h"

namespace linuxdesktop {

namespace {

// The accelerator is the third field; a binding of one field is an accelerator itself.
std::string_view acceleratorField(std::string_view binding) {
  std::size_t first = binding.find(';');
  if (first == std::string_view::npos) return binding;
  std::size_t second = binding.find(';', first + 1);
  if (second == std::string_view::npos) return {};
  std::string_view rest = binding.substr(second + 1);
  return rest.substr(0, rest.find(';'));
}

// Stands for Control while the modifiers are read; it has no bit of its own.
constexpr std::int64_t kControlKey = 1 << 8;

// The bit of one GTK-style modifier name; absent for names this does not know.
std::optional<std::int64_t> modifierBit(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::int64_t>, 10> known{{
      {"control", kControlKey},
      {"ctrl", kControlKey},
      {"primary", kControlKey},
      {"shift", kMenuModifierShift},
      {"alt", kMenuModifierOption},
      {"mod1", kMenuModifierOption},
      {"meta", kMenuModifierOption},
      {"super", kMenuModifierControl},
      {"hyper", kMenuModifierControl},
      {"mod4", kMenuModifierControl},
  }};
  std::string key(name);
  for (auto [knownName, bit] : known) {
    if (g_ascii_strcasecmp(key.c_str(), std::string(knownName).c_str()) == 0) return bit;
  }
  return std::nullopt;
}

// The character a key types: a single character as it stands, or a keysym
// name ("plus") through its Latin-1 or Unicode keysym.
std::optional<gunichar> characterOf(std::string_view key) {
  std::string name(key);
  if (g_utf8_validate(name.c_str(), -1, nullptr) && g_utf8_strlen(name.c_str(), -1) == 1) {
    return g_utf8_get_char(name.c_str());
  }
  KeySym keysym = XStringToKeysym(name.c_str());
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) return static_cast<gunichar>(keysym);
  if ((keysym & 0xff000000) == 0x01000000) return static_cast<gunichar>(keysym & 0x00ffffff);
  return std::nullopt;
}

}  // namespace

std::optional<Accelerator> acceleratorOf(std::string_view binding) {
  std::string_view rest = acceleratorField(binding);
  std::int64_t modifiers = 0;
  while (rest.starts_with('<')) {
    std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::optional<std::int64_t> bit = modifierBit(rest.substr(1, close - 1));
    if (!bit) return std::nullopt;
    modifiers |= *bit;
    rest.remove_prefix(close + 1);
  }
  if (rest.empty()) return std::nullopt;
  std::optional<std::u16string> typed;
  if (std::optional<gunichar> character = characterOf(rest)) {
    char utf8[6];
    gint length = g_unichar_to_utf8(g_unichar_toupper(*character), utf8);
    typed = base::fromUtf8(std::string_view(utf8, static_cast<std::size_t>(length)));
  }
  return Accelerator{std::move(typed), (modifiers & kControlKey) != 0, modifiers & ~kControlKey};
}

bool dependsOnKeyTarget(const Accelerator& accelerator) {
  return accelerator.control && (accelerator.others & kMenuModifierShift) != 0;
}

MenuShortcut menuShortcut(const Accelerator& accelerator, KeyTarget target) {
  std::int64_t modifiers = accelerator.others;
  if (!accelerator.control) modifiers |= kMenuModifierNoCommand;
  if (target == KeyTarget::terminal && dependsOnKeyTarget(accelerator)) modifiers &= ~kMenuModifierShift;
  return {accelerator.character, modifiers};
}

}  // namespace linuxdesktop
