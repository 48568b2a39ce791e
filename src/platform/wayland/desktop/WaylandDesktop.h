#pragma once
// The real desktop of a Wayland session behind the seam: accessibility over
// AT-SPI as on X11 (with the frontmost application and the windows' origins
// from the compositor), and every other service through the compositor's own
// protocols, each where the compositor offers it: the virtual keyboard, data
// control, screencopy, sway's IPC for shortcuts and windows. A service the
// compositor does not offer answers as the seam's refusals say, and the start
// says which are missing.

#include <memory>
#include <string_view>

#include "platform/Desktop.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/session/WaylandSession.h"

namespace linuxdesktop {
class AudioModule;
class LinuxPermissions;
class X11Connection;
}  // namespace linuxdesktop

namespace waylanddesktop {

namespace sway {
class SwayKeyTap;
class SwayWindows;
}  // namespace sway
class DataControlPasteboard;
class SwayScreenCapture;
class SwayWindowServer;
class SwayWorkspace;
class VirtualKeyInjector;
class WaylandAccessibility;
class WindowPictures;

class WaylandDesktop {
 public:
  // session: the one detected at start.
  WaylandDesktop(linuxdesktop::GlibMainLoop& loop, std::unique_ptr<WaylandSession> session);
  ~WaylandDesktop();
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  platform::Desktop desktop();

 private:
  linuxdesktop::GlibMainLoop& loop_;
  std::unique_ptr<WaylandSession> session_;
  std::unique_ptr<linuxdesktop::X11Connection> xwayland_;  // null without Xwayland
  std::unique_ptr<sway::SwayWindows> swayWindows_;         // null but on sway
  std::unique_ptr<WindowPictures> pictures_;               // null without screencopy
  std::unique_ptr<SwayWorkspace> workspace_;
  std::unique_ptr<WaylandAccessibility> accessibility_;
  std::unique_ptr<SwayWindowServer> windowServer_;
  std::unique_ptr<SwayScreenCapture> screenCapture_;
  std::unique_ptr<sway::SwayKeyTap> keyTap_;
  std::unique_ptr<VirtualKeyInjector> keyInjector_;
  std::unique_ptr<DataControlPasteboard> pasteboard_;
  std::unique_ptr<linuxdesktop::AudioModule> audio_;
  std::unique_ptr<linuxdesktop::LinuxPermissions> permissions_;
};

}  // namespace waylanddesktop
