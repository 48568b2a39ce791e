#pragma once
// Running applications on an X11 desktop: an application is a live process
// that owns a managed client window (by _NET_WM_PID); the frontmost one owns
// _NET_ACTIVE_WINDOW, and a change of it is an activation.

#include <memory>
#include <optional>

#include "platform/Workspace.h"
#include "platform/linux/windows/Ewmh.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class X11Workspace final : public platform::Workspace {
 public:
  // x11 may be null: no display, no applications.
  X11Workspace(X11Connection* x11, GlibMainLoop& loop);
  ~X11Workspace() override;
  X11Workspace(const X11Workspace&) = delete;
  X11Workspace& operator=(const X11Workspace&) = delete;

  std::optional<platform::RunningApplication> frontmostApplication() override;
  std::optional<platform::RunningApplication> runningApplication(base::Pid pid) override;
  // The handler hears of each change of the frontmost application, not of
  // focus moving between the windows of one, nor of a moment without an
  // active window.
  std::shared_ptr<void> observeActivation(ActivationHandler handler) override;

 private:
  struct Activation;
  bool usable() const;
  std::optional<platform::RunningApplication> describe(base::Pid pid, ::Window window) const;
  void watchActiveWindow();
  void checkActivation();

  X11Connection* x11_;
  GlibMainLoop& loop_;
  std::optional<Ewmh> ewmh_;
  std::shared_ptr<Activation> activation_;
};

}  // namespace linuxdesktop
