/*
 * Turns the program's key codes, modifier flags and UTF-16 text into calls on the one
 * VirtualKeyboard. Each posting method first asks mayPost, because keyboard_ is null when it could
 * not be created and the connection can be lost later.
 */
#include "platform/wayland/keyboard/VirtualKeyInjector.h"

#include "base/text/Text.h"
#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "platform/wayland/keyboard/VirtualKeyboard.h"

namespace waylanddesktop {

// The keyboard's callback uses catchUp_, so catchUp_ is declared before keyboard_: it is built
// first and destroyed last.
VirtualKeyInjector::VirtualKeyInjector(WaylandConnection& connection, linuxdesktop::GlibMainLoop& loop,
                                       linuxdesktop::X11Connection* xwayland,
                                       std::function<std::optional<base::Pid>()> frontmostPid)
    : connection_(connection),
      catchUp_(xwayland, loop),
      keyboard_(VirtualKeyboard::create(connection, [this] { catchUp_.wait(); })),
      frontmostPid_(std::move(frontmostPid)) {}

VirtualKeyInjector::~VirtualKeyInjector() = default;

bool VirtualKeyInjector::mayPost() { return keyboard_ != nullptr && connection_.alive(); }

// An unpaired surrogate types U+FFFD.
bool VirtualKeyInjector::type(const std::u16string& text) {
  return mayPost() && keyboard_->typeText(base::toUtf8(text));
}

bool VirtualKeyInjector::press(keys::KeyCode key, keys::Flags modifiers) {
  std::optional<KeySym> keysym = linuxdesktop::keysymForVirtualKeyCode(key);
  if (!mayPost() || !keysym) return false;
  // The modifiers posting presses, by their sides: Command's are Control's.
  keys::Flags pressed = 0;
  for (KeySym modifier : linuxdesktop::modifierKeysymsFor(modifiers)) {
    if (auto held = linuxdesktop::modifierKey(modifier)) pressed |= held->bit;
  }
  // Going through the keysyms matters because pressKey would turn a Command flag into Super; by
  // now it has become Control's bit.
  return keyboard_->pressKey(static_cast<xkb_keysym_t>(*keysym), pressed);
}

bool VirtualKeyInjector::pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) {
  if (!mayPost()) return false;
  // When another process is in front, or none is known, no key is sent and the answer is still
  // true. False means that a press was due and failed.
  return frontmostPid_() != pid || press(key, modifiers);
}

}  // namespace waylanddesktop
