#pragma once
// Finds out what the readiness report needs, by trying each service the way
// the program uses it: the X display and its extensions, a grab of a
// shortcut key, the accessibility bus and switch, the clipboard manager, the
// audio module and PulseAudio. Leaves nothing behind (grabs are released).

#include <optional>

#include "platform/linux/diagnostics/Readiness.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

// wayland: what the Wayland backend found of its compositor, when it serves
// the session; the X display is then left alone.
ReadinessFacts probeReadiness(GlibMainLoop& loop, std::optional<WaylandReadiness> wayland);

}  // namespace linuxdesktop
