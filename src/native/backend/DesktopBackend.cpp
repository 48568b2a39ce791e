/*
 * Picks a kind of desktop from the environment and sets up the one that serves it. The constructor
 * fills one of three owning pointers, and desktop() returns the services of the one that is set,
 * so its result must not be used after the DesktopBackend is gone.
 */
#include "native/backend/DesktopBackend.h"

#include <cstdlib>
#include <string_view>

#include "base/log/Log.h"
#include "native/backend/UnavailableDesktop.h"
#include "platform/shared/session/SessionType.h"
#include "platform/sim/SimDesktop.h"

namespace native {

namespace {

bool waylandSession(linuxdesktop::SessionType session) {
  return session == linuxdesktop::SessionType::waylandWithXWayland ||
         session == linuxdesktop::SessionType::waylandOnly;
}

}  // namespace

// A recognised request wins over the detected session. The match is exact, so "X11" in capitals is
// warned about and then treated as if nothing was asked; an unset and an empty variable both go on
// to detection without a warning. A session that is not one of the two Wayland types gives x11.
BackendKind chooseBackend() {
  const char* requested = std::getenv("VELIMAR_DESKTOP");
  std::string_view asked = requested != nullptr ? requested : "";
  if (asked == "sim") return BackendKind::simulated;
  if (asked == "x11") return BackendKind::x11;
  if (asked == "wayland") return BackendKind::wayland;
  if (!asked.empty()) base::logging::warning("VELIMAR_DESKTOP is neither sim, x11 nor wayland: ignored");
  return waylandSession(linuxdesktop::sessionType(linuxdesktop::processEnvironment())) ? BackendKind::wayland
                                                                                        : BackendKind::x11;
}

std::string describe(BackendKind kind) {
  if (kind == BackendKind::simulated) return "the simulated desktop";
  return "the Linux desktop, session " +
         std::string(linuxdesktop::describe(linuxdesktop::sessionType(linuxdesktop::processEnvironment())));
}

DesktopBackend::DesktopBackend(linuxdesktop::GlibMainLoop& loop, BackendKind kind, DesktopModuleLoader& module) {
  // Returns before the module is asked for, so the simulated desktop works where the module is not
  // installed.
  if (kind == BackendKind::simulated) {
    simulated_ = std::make_unique<sim::SimDesktop>(loop);
    return;
  }
  if (DesktopModule* desktops = module.module()) {
    real_ = desktops->build(loop, kind == BackendKind::wayland);
    return;
  }
  base::logging::warning(*module.problem() +
                         "; capture, insertion, shortcuts, screenshots and output mute fail: reinstall velimar-native");
  unavailable_ = std::make_unique<UnavailableDesktop>(loop);
}

DesktopBackend::~DesktopBackend() = default;

platform::Desktop DesktopBackend::desktop() {
  if (simulated_) return simulated_->desktop();
  if (real_) return real_->desktop();
  return unavailable_->desktop();
}

}  // namespace native
