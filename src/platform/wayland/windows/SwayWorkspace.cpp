#include "platform/wayland/windows/SwayWorkspace.h"

#include <algorithm>
#include <vector>

#include "platform/shared/applications/ApplicationIdentity.h"
#include "platform/shared/applications/Process.h"

namespace waylanddesktop {

namespace {

std::optional<platform::RunningApplication> describe(const sway::SwayWindow& window) {
  if (!linuxdesktop::process::alive(window.pid)) return std::nullopt;
  std::optional<std::string> windowClass;
  if (!window.appId.empty()) windowClass = window.appId;
  linuxdesktop::ApplicationClues clues{windowClass, std::nullopt, linuxdesktop::process::executable(window.pid)};
  return platform::RunningApplication{window.pid, linuxdesktop::applicationTraits(clues)};
}

}  // namespace

// Shared with sway's focus handler and the checks posted from it, which may
// outlive the workspace.
struct SwayWorkspace::Activation {
  SwayWorkspace* workspace;  // null once the workspace is gone
  std::vector<std::weak_ptr<ActivationHandler>> observers;
  std::optional<base::Pid> frontmost;
  bool listening = false;
};

SwayWorkspace::SwayWorkspace(sway::SwayWindows* windows, linuxdesktop::GlibMainLoop& loop)
    : windows_(windows), loop_(loop), activation_(std::make_shared<Activation>(this)) {}

SwayWorkspace::~SwayWorkspace() { activation_->workspace = nullptr; }

std::optional<platform::RunningApplication> SwayWorkspace::frontmostApplication() {
  auto focused = windows_ != nullptr ? windows_->focused() : std::nullopt;
  return focused ? describe(*focused) : std::nullopt;
}

std::optional<platform::RunningApplication> SwayWorkspace::runningApplication(base::Pid pid) {
  if (windows_ == nullptr || !linuxdesktop::process::alive(pid)) return std::nullopt;
  auto windows = windows_->list();
  if (!windows) return std::nullopt;
  // Front to back: the focused window of the process first.
  auto found = std::ranges::find(*windows, pid, &sway::SwayWindow::pid);
  return found != windows->end() ? describe(*found) : std::nullopt;
}

std::shared_ptr<void> SwayWorkspace::observeActivation(ActivationHandler handler) {
  auto kept = std::make_shared<ActivationHandler>(std::move(handler));
  activation_->observers.push_back(kept);
  if (windows_ == nullptr) return kept;
  if (!activation_->listening) {
    activation_->frontmost = frontmostApplication().transform([](const auto& app) { return app.processIdentifier; });
  }
  // Subscribes again after the events' connection broke (sway restarted).
  std::weak_ptr<Activation> weak = activation_;
  activation_->listening = windows_->onFocus([&loop = loop_, weak](const sway::SwayWindow& window) {
    // Handled after sway's event, on the loop itself: a handler may do
    // anything, the events' connection is still reading.
    loop.post([weak, window] {
      auto activation = weak.lock();
      if (activation && activation->workspace != nullptr) activation->workspace->focusMoved(window);
    });
  });
  return kept;
}

void SwayWorkspace::focusMoved(const sway::SwayWindow& window) {
  auto application = describe(window);
  if (!application || application->processIdentifier == activation_->frontmost) return;
  activation_->frontmost = application->processIdentifier;
  std::erase_if(activation_->observers, [](const auto& observer) { return observer.expired(); });
  // A handler may add observers: call the ones there are now.
  auto observers = activation_->observers;
  for (const auto& observer : observers) {
    if (auto handler = observer.lock()) (*handler)(*application);
  }
}

}  // namespace waylanddesktop
