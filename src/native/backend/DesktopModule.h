#pragma once
// What the desktop module (libvelimar-desktop.so) gives the program: the X11
// and Wayland backends and the readiness probe, with the libraries they link
// (AT-SPI, D-Bus, X11 and its extensions, wayland-client, xkbcommon). The
// program loads it on the desktop's first use and for --doctor, so that its
// start loads none of them. The module exports one C factory; the objects it
// hands out are the seam's, built by the same toolchain as the program.

#include <memory>

#include "base/log/Log.h"
#include "platform/Desktop.h"
#include "platform/linux/diagnostics/Readiness.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace native {

// A real backend, set up; its services live as long as it does.
class RealDesktop {
 public:
  virtual ~RealDesktop() = default;
  virtual platform::Desktop desktop() = 0;
};

class DesktopModule {
 public:
  virtual ~DesktopModule() = default;
  // The Wayland backend when wayland holds and the compositor answers, else
  // the X11 one. Logs which backend serves the session.
  virtual std::unique_ptr<RealDesktop> build(linuxdesktop::GlibMainLoop& loop, bool wayland) = 0;
  // What --doctor reports of the desktop, judged for the backend build would choose.
  virtual linuxdesktop::ReadinessFacts probe(linuxdesktop::GlibMainLoop& loop, bool wayland) = 0;
};

// The module's factory: the module logs at the program's level.
using DesktopModuleFactory = DesktopModule* (*)(base::logging::Level level);
inline constexpr const char* kDesktopModuleFile = "libvelimar-desktop.so";
inline constexpr const char* kDesktopModuleFactory = "velimarDesktopModule";

}  // namespace native
