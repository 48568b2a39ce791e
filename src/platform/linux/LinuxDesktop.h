/*
 * Owns the X connection and the desktop services built on it, and lends them out through
 * desktop(); the main loop is only referred to and must outlive the object.
 */
#pragma once
// The real Linux desktop behind the seam.

#include <memory>

#include "platform/Desktop.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/SessionType.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

// Declared only, which keeps the service headers out of every file that includes this one.
class AtspiAccessibility;
class X11Workspace;
class X11WindowServer;
class X11ScreenCapture;
class X11Keyboard;
class X11Pasteboard;
class AudioModule;
class LinuxPermissions;

class LinuxDesktop {
 public:
  explicit LinuxDesktop(GlibMainLoop& loop);
  ~LinuxDesktop();
  LinuxDesktop(const LinuxDesktop&) = delete;
  LinuxDesktop& operator=(const LinuxDesktop&) = delete;

  platform::Desktop desktop();

 private:
  GlibMainLoop& loop_;
  SessionType session_;
  // Members are destroyed in reverse order, so the connection, declared before the services,
  // outlives those that borrow its pointer.
  std::unique_ptr<X11Connection> x11_;  // null without a display
  std::unique_ptr<X11Workspace> workspace_;
  std::unique_ptr<AtspiAccessibility> accessibility_;
  std::unique_ptr<X11WindowServer> windowServer_;
  std::unique_ptr<X11ScreenCapture> screenCapture_;
  std::unique_ptr<X11Keyboard> keyboard_;
  std::unique_ptr<X11Pasteboard> pasteboard_;
  std::unique_ptr<AudioModule> audio_;
  std::unique_ptr<LinuxPermissions> permissions_;
};

}  // namespace linuxdesktop
