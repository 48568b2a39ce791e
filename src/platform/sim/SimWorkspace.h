#pragma once
// Running applications of the simulated desktop, the frontmost one, and the
// activation notifications, delivered on the main loop as the system does.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/Workspace.h"

namespace sim {

class SimApplication;

class SimWorkspace final : public platform::Workspace {
 public:
  SimWorkspace(platform::MainLoop& loop, std::map<base::Pid, std::unique_ptr<SimApplication>>& apps)
      : loop_(loop), apps_(apps) {}

  std::optional<platform::RunningApplication> frontmostApplication() override;
  std::optional<platform::RunningApplication> runningApplication(base::Pid pid) override;
  std::shared_ptr<void> observeActivation(ActivationHandler handler) override;

  // The application comes to the front; observers hear of it on the main loop.
  void activate(base::Pid pid);
  void deactivateAll() { frontmost_.reset(); }
  std::optional<base::Pid> frontmost() const { return frontmost_; }
  std::size_t observers() const;

 private:
  platform::MainLoop& loop_;
  std::map<base::Pid, std::unique_ptr<SimApplication>>& apps_;
  std::optional<base::Pid> frontmost_;
  std::vector<std::weak_ptr<ActivationHandler>> observers_;
};

}  // namespace sim
