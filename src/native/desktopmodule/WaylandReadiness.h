#pragma once
// What the compositor offers the Wayland backend, for the readiness report.

#include "platform/linux/diagnostics/Readiness.h"
#include "platform/wayland/session/WaylandSession.h"

namespace native {

linuxdesktop::WaylandReadiness waylandReadiness(const waylanddesktop::WaylandSession& session);

}  // namespace native
