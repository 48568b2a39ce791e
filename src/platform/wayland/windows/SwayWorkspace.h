#pragma once
// Running applications on sway: an application is a live process that owns
// a window of sway's tree; the frontmost one owns the focused window, and
// sway's focus events announce activations. Traits follow the X11 backend's
// rules, from the window's app_id (a native client's) or X class (an
// Xwayland client's) and the process's executable.

#include <memory>
#include <optional>

#include "platform/Workspace.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/sway/SwayWindows.h"

namespace waylanddesktop {

class SwayWorkspace final : public platform::Workspace {
 public:
  // windows may be null: sway does not answer, no frontmost application, no
  // activation events. The workspace takes sway's focus events for itself
  // (SwayWindows has one focus handler) once someone observes activations.
  SwayWorkspace(sway::SwayWindows* windows, linuxdesktop::GlibMainLoop& loop);
  ~SwayWorkspace() override;
  SwayWorkspace(const SwayWorkspace&) = delete;
  SwayWorkspace& operator=(const SwayWorkspace&) = delete;

  std::optional<platform::RunningApplication> frontmostApplication() override;
  std::optional<platform::RunningApplication> runningApplication(base::Pid pid) override;
  // The handler hears of each change of the frontmost application, not of
  // focus moving between the windows of one.
  std::shared_ptr<void> observeActivation(ActivationHandler handler) override;

 private:
  struct Activation;
  void focusMoved(const sway::SwayWindow& window);

  sway::SwayWindows* windows_;
  linuxdesktop::GlibMainLoop& loop_;
  std::shared_ptr<Activation> activation_;
};

}  // namespace waylanddesktop
