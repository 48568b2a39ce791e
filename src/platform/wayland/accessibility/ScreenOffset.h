#pragma once
// Where AT-SPI's screen coordinates stand on a Wayland desktop. A native
// Wayland client does not know where the compositor put its window, so its
// toolkit reports extents relative to the window (its frame at 0, 0); an
// Xwayland client reports them in layout coordinates, as on X11. The window's
// origin comes from the compositor where it tells it (sway's tree).

#include <optional>
#include <vector>

#include "platform/linux/accessibility/ScreenPlacement.h"
#include "platform/wayland/sway/SwayTree.h"

namespace waylanddesktop {

// Where the AT-SPI screen extents of pid's window (the one its AT-SPI frame
// shows) have their origin in layout coordinates. Among several windows of
// the process the ones of the frame's size count: the focused one for an
// active frame, the others for one that is not. Absent when no window of the
// process is known, or that leaves other than one, or the frame cannot be
// read: then the position is unknown, and no origin is a right one.
std::optional<base::Point> screenOffset(const std::vector<sway::SwayWindow>& windows, int pid,
                                        const linuxdesktop::FrameRead& frame);

}  // namespace waylanddesktop
