#pragma once
// How a run of keysyms is typed. Keysyms the keymap lacks are put onto spare
// keycodes, a batch of distinct ones at a time: applications read the keymap
// lazily, so a keycode must keep its keysyms until the keys typed with it
// have been taken. A spare keycode holds two keysyms, the second typed with
// Shift; while the user holds Shift, it holds one on both levels.

#include <X11/X.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace linuxdesktop {

struct Stroke {
  KeyCode code;
  bool shift;
};

using Levels = std::array<KeySym, 2>;

// A keycode the keymap leaves free: the keysyms put on its levels
// (NoSymbol for a free level) and when each was last typed with (higher is
// more recent).
struct SpareKey {
  KeyCode code;
  Levels keysyms{NoSymbol, NoSymbol};
  std::array<std::uint64_t, 2> lastUse{0, 0};
};

// What a spare keycode must hold: a free level repeats the other one, so
// that a keysym alone on a keycode types with or without Shift.
Levels mapping(const SpareKey& spare);

struct TypingBatch {
  std::vector<std::pair<KeyCode, Levels>> remap;  // done before the strokes
  std::vector<Stroke> strokes;
};

// ownKey gives the keymap's own key for a keysym when it may be used. spares
// is updated to what the plan leaves on them; a batch reuses what a spare
// already holds, takes free levels next and then the least recently used.
// With shiftLevels false (Shift is held), every level of a spare holds the
// same keysym. Keysyms that have no key are dropped when there are no spares.
std::vector<TypingBatch> planTyping(const std::vector<KeySym>& keysyms,
                                    const std::function<std::optional<Stroke>(KeySym)>& ownKey,
                                    std::vector<SpareKey>& spares, bool shiftLevels);

}  // namespace linuxdesktop
