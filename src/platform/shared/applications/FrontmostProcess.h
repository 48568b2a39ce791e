#pragma once
// The process of the frontmost application, for the services of a backend
// that must know who has the focus (the accessibility's system-wide focus, a
// key press for one process).

#include <functional>
#include <optional>

#include "base/Pid.h"
#include "platform/Workspace.h"

namespace linuxdesktop {

inline std::function<std::optional<base::Pid>()> frontmostProcess(platform::Workspace& workspace) {
  return [&workspace]() -> std::optional<base::Pid> {
    auto front = workspace.frontmostApplication();
    if (!front) return std::nullopt;
    return front->processIdentifier;
  };
}

}  // namespace linuxdesktop
