#pragma once
// The parts of a window's picture that other windows cover. The compositor
// copies what the output shows, so a window in front of the one pictured
// would be in its picture; those parts are painted black instead, as the
// X11 backend paints them, and the picture shows the window and nothing else.

#include <vector>

#include "base/image/Image.h"
#include "platform/wayland/sway/SwayTree.h"

namespace waylanddesktop {

// The parts of area (layout coordinates) that the frames in front of it
// cover, in the pixels of its picture scaled to width x height: rounded
// outwards, so that no pixel of a covering window is left in.
std::vector<sway::Rect> coveredParts(const sway::Rect& area, const std::vector<sway::Rect>& inFront, int width,
                                     int height);

// Paints the parts (picture pixels, within the picture) black.
void blacken(base::Image& picture, const std::vector<sway::Rect>& parts);

}  // namespace waylanddesktop
