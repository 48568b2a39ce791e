#pragma once
// What the key tap asks sway to bind for what the session listens for, and
// the keys each binding stands for.
//
// sway binds a key (a keysym name) with modifiers by family: Ctrl, not the
// left Control, so a chord's sides are not told apart; a binding stands for
// the chord's own sides, the left one where the chord allows both. Fn is no
// modifier to sway but a key of its own (XF86Fn, or XF86WakeUp that many
// laptops send for it), bound before the chord's key. A chord of modifiers
// alone is bound with each of its modifiers as the key, pressed last, on each
// side the chord allows (Control+Shift: Shift_L with Ctrl, Control_L with
// Shift, and the right sides). A key swallowed on its own is bound without
// modifiers. sway cannot hand over every key: a recording is not bound.

#include <optional>
#include <vector>

#include "base/keys/Keys.h"
#include "platform/KeyTap.h"
#include "platform/wayland/sway/SwayShortcuts.h"

namespace waylanddesktop::sway {

// One key a binding stands for: a modifier by its side-specific bit, or the
// chord's key (modifier 0).
struct ChordKey {
  keys::KeyCode code = 0;
  keys::Flags modifier = 0;
  friend bool operator==(const ChordKey&, const ChordKey&) = default;
};

struct ChordBinding {
  Chord chord;                  // in sway's terms
  std::vector<ChordKey> keys;   // in the order they go down: the modifiers, then the key
  friend bool operator==(const ChordBinding&, const ChordBinding&) = default;
};

struct ChordBindings {
  std::vector<ChordBinding> bindings;  // no two bind the same combination
  bool complete = true;  // false: some of what was asked cannot be bound
};

ChordBindings bindingsFor(const platform::Listening& listening);

}  // namespace waylanddesktop::sway
