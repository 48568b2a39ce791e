#pragma once
// What the rules know of a running application.

#include <string>

#include "platform/Workspace.h"

namespace native {

// Nothing when no application runs as pid.
platform::ApplicationTraits traitsOf(platform::Workspace& workspace, base::Pid pid);
// Its identifier, or "unknown".
std::string appName(platform::Workspace& workspace, base::Pid pid);

}  // namespace native
