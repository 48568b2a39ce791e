#pragma once
// The keys held down, as the tap has seen them go down and up, and the
// keyboard events their changes make: type, virtual key code, the flags word
// of the modifiers held, and whether a key down repeats one that is held.

#include <X11/X.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/linux/keyboard/TapEvent.h"

namespace linuxdesktop {

// The virtual key code of X keycode code, whose first keysym is name.
std::int64_t virtualKeyCodeOf(KeyCode code, KeySym name);

class KeyboardState {
 public:
  // Starts over with these keys held (keycode and first keysym).
  void reset(const std::map<KeyCode, KeySym>& held);

  // The event for a key going down or up; absent for a key going up that is
  // not down (X may report a release twice). A key down while the key is
  // held is a repeat, whatever the server says.
  std::optional<TapEvent> update(KeyCode code, KeySym name, bool down, bool repeat);

  std::uint64_t flags() const;

 private:
  std::map<KeyCode, std::uint64_t> held_;  // keycode -> its modifier bit, 0 for other keys
};

}  // namespace linuxdesktop
