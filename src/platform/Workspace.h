#pragma once
// Running applications: the frontmost one, lookup by process, activation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"

namespace platform {

struct RunningApplication {
  Pid processIdentifier = 0;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> bundleURL;  // where the application lives
};

class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  virtual std::optional<RunningApplication> runningApplication(Pid pid) = 0;
  // Names of the frameworks the application bundles; empty on any failure.
  virtual std::vector<std::string> bundleFrameworks(const RunningApplication& application) = 0;
  // The handler runs on the main loop for every activation while the
  // returned token is kept.
  using ActivationHandler = std::function<void(const RunningApplication& application)>;
  virtual std::shared_ptr<void> observeActivation(ActivationHandler handler) = 0;
};

}  // namespace platform
