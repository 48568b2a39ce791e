#pragma once
// Running applications: the frontmost one, lookup by process, activation,
// and what the insertion rules need to know of each.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Pid.h"

namespace platform {

// Browsers built on Chromium take text their own way. Google Chrome's stable
// channel (one of them) has rules of its own for its text areas and the
// Quill editors of the pages in it.
enum class BrowserFamily { none, chromium, googleChrome };

struct ApplicationTraits {
  // How replies and events name the application; absent when it has no name.
  std::optional<std::string> identifier;
  BrowserFamily browser = BrowserFamily::none;
  // Built on Electron: an application whose windows are Chromium's.
  bool electron = false;
  friend bool operator==(const ApplicationTraits&, const ApplicationTraits&) = default;

  bool chromium() const { return browser != BrowserFamily::none; }
};

struct RunningApplication {
  base::Pid processIdentifier = 0;
  ApplicationTraits traits;
};

class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  virtual std::optional<RunningApplication> runningApplication(base::Pid pid) = 0;
  // The handler runs on the main loop for every activation while the
  // returned token is kept.
  using ActivationHandler = std::function<void(const RunningApplication& application)>;
  virtual std::shared_ptr<void> observeActivation(ActivationHandler handler) = 0;
};

}  // namespace platform
