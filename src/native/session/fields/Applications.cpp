#include "native/session/fields/Applications.h"

namespace native {

platform::ApplicationTraits traitsOf(platform::Workspace& workspace, base::Pid pid) {
  auto app = workspace.runningApplication(pid);
  if (!app) return {};
  return app->traits;
}

std::string appName(platform::Workspace& workspace, base::Pid pid) {
  return traitsOf(workspace, pid).identifier.value_or("unknown");
}

}  // namespace native
