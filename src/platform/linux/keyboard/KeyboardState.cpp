/*
 * Turns raw key changes into tap events by keeping a map of held keys. reset seeds the map, update
 * changes it and builds the event, and flags derives the modifier word from it.
 */
#include "platform/linux/keyboard/KeyboardState.h"

#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"

namespace linuxdesktop {

namespace {

std::uint64_t bitOf(KeySym name) {
  auto modifier = modifierKey(name);
  return modifier ? modifier->bit : 0;
}

}  // namespace

std::int64_t virtualKeyCodeOf(KeyCode code, KeySym name) {
  if (auto modifier = modifierKey(name)) return modifier->keyCode;
  // Keys without a known virtual code get one of their own from the keycode, offset by
  // kUnknownKeyBase.
  return virtualKeyCode(name).value_or(kUnknownKeyBase + code);
}

void KeyboardState::reset(const std::map<KeyCode, KeySym>& held) {
  held_.clear();
  for (auto [code, name] : held) held_[code] = bitOf(name);
}

std::optional<TapEvent> KeyboardState::update(KeyCode code, KeySym name, bool down, bool repeat) {
  auto modifier = modifierKey(name);
  TapEvent event;
  event.keyCode = virtualKeyCodeOf(code, name);
  if (down) {
    // try_emplace inserts nothing for a held key, which marks the repeat.
    event.autorepeat = !held_.try_emplace(code, bitOf(name)).second || repeat;
  } else if (held_.erase(code) == 0) {
    return std::nullopt;
  }
  event.type = modifier ? TapEventType::flagsChanged : down ? TapEventType::keyDown : TapEventType::keyUp;
  // Read after held_ changed: a modifier's press already carries its bit.
  event.flags = flags();
  return event;
}

std::uint64_t KeyboardState::flags() const {
  std::uint64_t bits = 0;
  for (auto [code, bit] : held_) bits |= bit;
  return flagsWord(bits);
}

}  // namespace linuxdesktop
