#pragma once
// What the window list and the pictures take from sway's windows: the ones
// on screen, each with the number that names it to the session. The number
// is sway's container id, which commands name it by as con_id: sway counts
// its nodes from 1 and never reuses an id, so it fits in 32 bits for as many
// windows, workspaces and outputs as a session could ever open.

#include <cstdint>
#include <vector>

#include "base/geometry/Geometry.h"
#include "platform/wayland/sway/SwayTree.h"

namespace waylanddesktop {

struct NumberedWindow {
  std::uint32_t number = 0;
  sway::SwayWindow window;
};

// The visible windows, in the order given (front to back); one whose id
// would not fit in the number is left out, since no number could name it.
std::vector<NumberedWindow> onScreen(const std::vector<sway::SwayWindow>& windows);

base::Rect pointsOf(const sway::Rect& rect);

}  // namespace waylanddesktop
