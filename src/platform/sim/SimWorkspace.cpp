/*
 * Keeps the frontmost process as a pid and looks its details up in the shared application map on
 * each request, so a pid missing there gives an absent answer. Activation is announced by one
 * posted task per observer.
 */
#include "platform/sim/SimWorkspace.h"

#include "platform/sim/SimApplication.h"

namespace sim {

std::optional<platform::RunningApplication> SimWorkspace::frontmostApplication() {
  if (!frontmost_) return std::nullopt;
  return runningApplication(*frontmost_);
}

std::optional<platform::RunningApplication> SimWorkspace::runningApplication(base::Pid pid) {
  auto found = apps_.find(pid);
  if (found == apps_.end()) return std::nullopt;
  return found->second->info;
}

std::shared_ptr<void> SimWorkspace::observeActivation(ActivationHandler handler) {
  auto kept = std::make_shared<ActivationHandler>(std::move(handler));
  // Only a weak reference is stored: the returned pointer owns the handler, and dropping it ends
  // the observation.
  observers_.push_back(kept);
  return kept;
}

void SimWorkspace::activate(base::Pid pid) {
  frontmost_ = pid;
  auto app = runningApplication(pid);
  // An unknown pid has already become frontmost here, but no observer is told.
  if (!app) return;
  for (auto& observer : observers_) {
    loop_.post([observer, app = *app] {
      // Locking at delivery skips an observer dropped since the activation, and keeps a live
      // handler from being destroyed during its call.
      if (auto handler = observer.lock()) (*handler)(app);
    });
  }
}

std::size_t SimWorkspace::observers() const {
  std::size_t alive = 0;
  for (const auto& observer : observers_) alive += !observer.expired();
  return alive;
}

}  // namespace sim
