#pragma once
// The simulated desktop: applications with accessibility trees, windows and
// text fields; the frontmost application; a pasteboard other applications
// write to; keyboard events; audio devices; permission switches. It is the
// plain statement of what the session expects of a platform.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimKeyboard.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimWorkspace.h"

namespace sim {

class SimDesktop {
 public:
  explicit SimDesktop(platform::MainLoop& loop);
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  platform::Desktop desktop();

  SimApplication& addApplication(const platform::RunningApplication& info);
  SimApplication* application(base::Pid pid);
  // The application comes to the front (notifications follow on the main loop).
  void activate(base::Pid pid) { workspace.activate(pid); }

  std::shared_ptr<SimNode> makeNode(base::Pid pid);

 private:
  // First, so that they exist when the members below make their nodes.
  int nextNode_ = 1;
  std::vector<std::shared_ptr<SimNode>> nodes_;  // every node lives as long as the desktop

 public:
  platform::MainLoop& loop;
  std::map<base::Pid, std::unique_ptr<SimApplication>> applications;
  std::shared_ptr<SimNode> systemWide;
  SimAccessibility accessibility;
  SimWorkspace workspace;
  SimPasteboard pasteboard;
  SimKeyboard keyboard;
  SimWindowServer windowServer;
  SimScreenCapture screenCapture;
  SimAudio audio;
  SimPermissions permissions;
};

}  // namespace sim
