#pragma once
// The desktop the program runs on, chosen once at start. VELIMAR_DESKTOP=sim
// asks for the simulated one (an empty desktop, for tests of the protocol
// that need no display). Otherwise, in a Wayland session whose compositor
// answers, the Wayland backend, which reaches native and XWayland windows
// alike; else the X11 backend, which in a Wayland session reaches only the
// clients of XWayland (and says so). VELIMAR_DESKTOP=x11 or wayland asks for
// one of the two real ones; a Wayland compositor that does not answer leaves
// the X11 one.

#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {
class LinuxDesktop;
}
namespace sim {
class SimDesktop;
}
namespace waylanddesktop {
class WaylandDesktop;
class WaylandSession;
}  // namespace waylanddesktop

namespace native {

enum class BackendKind { simulated, x11, wayland };

struct BackendChoice {
  BackendKind kind = BackendKind::x11;
  std::unique_ptr<waylanddesktop::WaylandSession> wayland;  // set for BackendKind::wayland
  BackendChoice();
  BackendChoice(BackendChoice&&) noexcept;
  ~BackendChoice();
};

// Looks at the environment and, in a Wayland session, at its compositor.
BackendChoice chooseBackend();
// Where the start line says the program runs: "the simulated desktop",
// "the Linux desktop, session X11, backend X11", "the Linux desktop, session
// Wayland with XWayland, backend Wayland (wlroots)".
std::string describe(const BackendChoice& choice);

class DesktopBackend {
 public:
  DesktopBackend(linuxdesktop::GlibMainLoop& loop, BackendChoice choice);
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  platform::Desktop desktop();

 private:
  std::unique_ptr<sim::SimDesktop> simulated_;
  std::unique_ptr<linuxdesktop::LinuxDesktop> x11_;
  std::unique_ptr<waylanddesktop::WaylandDesktop> wayland_;
};

}  // namespace native
