#pragma once
// Where AT-SPI's screen coordinates stand on a Wayland desktop. A native
// Wayland client does not know where the compositor put its window, so its
// toolkit reports extents relative to the window (its frame at 0, 0); an
// Xwayland client reports them in layout coordinates, as on X11. The window's
// origin comes from the compositor where it tells it (sway's tree).

#include <optional>
#include <vector>

#include "platform/wayland/sway/SwayTree.h"

namespace waylanddesktop {

struct Offset {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const Offset&, const Offset&) = default;
};

// What to add to the AT-SPI screen extents of pid's window (whose AT-SPI
// frame has the size given) to have layout coordinates. Among several
// windows of the process the one of that size counts, the focused one
// first; absent when no window of the process is known or the size fits none
// of several: then the position is unknown, and no offset is a right one.
std::optional<Offset> screenOffset(const std::vector<sway::SwayWindow>& windows, int pid, int frameWidth,
                                   int frameHeight);

}  // namespace waylanddesktop
