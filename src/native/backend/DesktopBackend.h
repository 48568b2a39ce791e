#pragma once
// The desktop the program runs on, chosen at start from the environment
// alone. VELIMAR_DESKTOP=sim asks for the simulated one (an empty desktop,
// for tests of the protocol that need no display). Otherwise a real one from
// the desktop module, set up on first use: in a Wayland session (or with
// VELIMAR_DESKTOP=wayland) the Wayland backend, which reaches native and
// XWayland windows alike, when its compositor answers; else the X11 backend,
// which in a Wayland session reaches only the clients of XWayland (and says
// so). VELIMAR_DESKTOP=x11 asks for the X11 one. Without the module every
// service refuses (UnavailableDesktop).

#include <memory>
#include <string>

#include "native/backend/DesktopModuleLoader.h"
#include "platform/Desktop.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace sim {
class SimDesktop;
}

namespace native {

class UnavailableDesktop;

// wayland: the Wayland backend is tried first.
enum class BackendKind { simulated, x11, wayland };

// Looks at the environment only.
BackendKind chooseBackend();
// Where the start line says the program runs: "the simulated desktop", "the
// Linux desktop, session X11". The module names the backend once it is set up.
std::string describe(BackendKind kind);

class DesktopBackend {
 public:
  DesktopBackend(linuxdesktop::GlibMainLoop& loop, BackendKind kind, DesktopModuleLoader& module);
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  platform::Desktop desktop();

 private:
  std::unique_ptr<sim::SimDesktop> simulated_;
  std::unique_ptr<RealDesktop> real_;
  std::unique_ptr<UnavailableDesktop> unavailable_;
};

}  // namespace native
