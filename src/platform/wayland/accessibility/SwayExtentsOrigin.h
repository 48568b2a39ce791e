#pragma once
// Where the AT-SPI extents of a window stand on sway: sway's tree places each
// window in layout coordinates (screenOffset tells native windows from
// Xwayland ones, whose extents are already the layout's).

#include "platform/MainLoop.h"
#include "platform/linux/accessibility/ScreenPlacement.h"
#include "platform/wayland/sway/SwayWindows.h"

namespace waylanddesktop {

// How long one answer of sway's serves further reads: those of one capture
// (its field's and its window's place, a few milliseconds apart), never
// long enough to matter for a window moved by hand. sway reports no event
// when a floating window is moved, so no event could end it sooner.
inline constexpr double kSwayTreeSeconds = 0.05;

// windows and loop (its clock) must outlive the function.
linuxdesktop::ExtentsOrigin swayExtentsOrigin(sway::SwayWindows& windows, platform::MainLoop& loop);

}  // namespace waylanddesktop
