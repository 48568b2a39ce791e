/*
 * Turns presses and releases of whole chords into single key events by using held_ as a stack:
 * pressed pushes the keys not yet held, and released pops them in reverse.
 */
#include "platform/wayland/sway/HeldChords.h"

#include <algorithm>

#include "platform/shared/keyboard/ModifierKeys.h"

namespace waylanddesktop::sway {

using Kind = keys::KeyEvent::Kind;

bool HeldChords::holds(const ChordKey& key) const { return std::ranges::find(held_, key) != held_.end(); }

keys::Flags HeldChords::flags() const {
  keys::Flags sides = 0;
  for (const ChordKey& key : held_) sides |= key.modifier;
  return linuxdesktop::flagsWord(sides);
}

std::vector<keys::KeyEvent> HeldChords::pressed(const std::vector<ChordKey>& chord) {
  bool keyAgain = std::ranges::any_of(chord, [&](const ChordKey& key) { return key.modifier == 0 && holds(key); });
  bool nothingNew = std::ranges::all_of(chord, [&](const ChordKey& key) { return holds(key); });
  std::vector<keys::KeyEvent> events;
  // This empties held_, so the loop below presses the whole chord afresh.
  if (keyAgain || nothingNew) events = released();
  for (const ChordKey& key : chord) {
    if (holds(key)) continue;
    held_.push_back(key);
    // flags() is read after held_ has changed, so a modifier's press counts its own bit and its
    // release, below, no longer does.
    events.push_back({key.modifier != 0 ? Kind::flags : Kind::down, key.code, flags(), false});
  }
  return events;
}

std::vector<keys::KeyEvent> HeldChords::released() {
  std::vector<keys::KeyEvent> events;
  while (!held_.empty()) {
    ChordKey key = held_.back();
    held_.pop_back();
    events.push_back({key.modifier != 0 ? Kind::flags : Kind::up, key.code, flags(), false});
  }
  return events;
}

}  // namespace waylanddesktop::sway
