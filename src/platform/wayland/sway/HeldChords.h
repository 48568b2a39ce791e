#pragma once
// The key events that the press and the release of bound chords stand for.
//
// sway reports a chord's release only when no other key went down while it
// was held. So what a press delivered stays held until a release lets go of
// all of it (the key, then the modifiers, the last down first up); a press
// while another chord is held adds what it has that is not held yet (Fn held
// for hold, then Space for Fn+Space); and a press that would put a held key
// down again, or add nothing, first lets go of what a release that was never
// reported left held.

#include <vector>

#include "base/keys/KeyEvent.h"
#include "platform/wayland/sway/ChordBindings.h"

namespace waylanddesktop::sway {

class HeldChords {
 public:
  std::vector<keys::KeyEvent> pressed(const std::vector<ChordKey>& chord);
  std::vector<keys::KeyEvent> released();
  // Forgets what is held, telling nobody (the listener starts over).
  void clear() { held_.clear(); }

 private:
  bool holds(const ChordKey& key) const;
  keys::Flags flags() const;

  std::vector<ChordKey> held_;  // in the order they went down
};

}  // namespace waylanddesktop::sway
