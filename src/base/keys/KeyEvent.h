#pragma once
// One keyboard event as the shortcuts see it: a key going down (or repeating)
// or up, or a modifier changing, with the flags word as it stands after it.

#include "base/keys/Keys.h"

namespace keys {

struct KeyEvent {
  enum class Kind { down, up, flags };
  Kind kind = Kind::down;
  KeyCode code = 0;  // for a flags event, the modifier key that changed
  Flags flags = 0;
  bool repeated = false;  // an auto-repeat key down
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace keys
