#pragma once
// What the accessibility bus reports as the screen extents of an
// application's window: the figure the window list's bounds must agree with.

#include <optional>
#include <sys/types.h>

#include "platform/Accessibility.h"

namespace windowstest {

// The first frame of the process; absent while the bus does not know it.
std::optional<base::Rect> accessibleFrameExtents(pid_t pid);

}  // namespace windowstest
