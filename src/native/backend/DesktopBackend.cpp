#include "native/backend/DesktopBackend.h"

#include <cstdlib>
#include <string_view>

#include "base/log/Log.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/shared/session/SessionType.h"
#include "platform/sim/SimDesktop.h"
#include "platform/wayland/desktop/WaylandDesktop.h"
#include "platform/wayland/session/WaylandSession.h"

namespace native {

namespace {

bool waylandSession(linuxdesktop::SessionType session) {
  return session == linuxdesktop::SessionType::waylandWithXWayland ||
         session == linuxdesktop::SessionType::waylandOnly;
}

}  // namespace

BackendChoice::BackendChoice() = default;
BackendChoice::BackendChoice(BackendChoice&&) noexcept = default;
BackendChoice::~BackendChoice() = default;

BackendChoice chooseBackend() {
  BackendChoice choice;
  const char* requested = std::getenv("VELIMAR_DESKTOP");
  std::string_view asked = requested != nullptr ? requested : "";
  if (asked == "sim") {
    choice.kind = BackendKind::simulated;
    return choice;
  }
  if (!asked.empty() && asked != "x11" && asked != "wayland") {
    base::logging::warning("VELIMAR_DESKTOP is neither sim, x11 nor wayland: ignored");
    asked = {};
  }
  if (asked == "x11") return choice;
  if (asked == "wayland" || waylandSession(linuxdesktop::sessionType(linuxdesktop::processEnvironment()))) {
    choice.wayland = waylanddesktop::WaylandSession::detect();
    if (choice.wayland) {
      choice.kind = BackendKind::wayland;
    } else {
      base::logging::warning("the Wayland compositor does not answer: the X11 backend serves the session");
    }
  }
  return choice;
}

std::string describe(const BackendChoice& choice) {
  if (choice.kind == BackendKind::simulated) return "the simulated desktop";
  std::string line = "the Linux desktop, session " +
                     std::string(linuxdesktop::describe(linuxdesktop::sessionType(linuxdesktop::processEnvironment())));
  if (choice.kind == BackendKind::x11) return line + ", backend X11";
  return line + ", backend Wayland (" + std::string(waylanddesktop::nameOf(choice.wayland->family())) + ")";
}

DesktopBackend::DesktopBackend(linuxdesktop::GlibMainLoop& loop, BackendChoice choice) {
  switch (choice.kind) {
    case BackendKind::simulated: simulated_ = std::make_unique<sim::SimDesktop>(loop); return;
    case BackendKind::wayland:
      wayland_ = std::make_unique<waylanddesktop::WaylandDesktop>(loop, std::move(choice.wayland));
      return;
    case BackendKind::x11: x11_ = std::make_unique<linuxdesktop::LinuxDesktop>(loop); return;
  }
}

DesktopBackend::~DesktopBackend() = default;

platform::Desktop DesktopBackend::desktop() {
  if (simulated_) return simulated_->desktop();
  if (wayland_) return wayland_->desktop();
  return x11_->desktop();
}

}  // namespace native
