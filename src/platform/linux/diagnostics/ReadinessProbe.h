#pragma once
// Finds out what the readiness report needs, by trying each service the way
// the program uses it: the X display and its extensions, a grab of a
// shortcut key, the accessibility bus and switch, the clipboard manager, the
// audio module and PulseAudio. Leaves nothing behind (grabs are released).

#include "platform/linux/diagnostics/Readiness.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

ReadinessFacts probeReadiness(GlibMainLoop& loop);

}  // namespace linuxdesktop
