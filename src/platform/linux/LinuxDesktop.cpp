#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/AudioModule.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/linux/keyboard/X11EventServices.h"
#include "platform/linux/windows/X11ScreenCapture.h"
#include "platform/linux/windows/X11WindowServer.h"
#include "platform/linux/windows/X11Workspace.h"

namespace linuxdesktop {

LinuxDesktop::LinuxDesktop(GlibMainLoop& loop) : loop_(loop), x11_(X11Connection::open()) {
  X11Connection* x11 = x11_.get();
  workspace_ = std::make_unique<X11Workspace>(x11, loop);
  // The frontmost process, for the services that need to know who has the focus.
  auto frontmostPid = [workspace = workspace_.get()]() -> std::optional<platform::Pid> {
    auto front = workspace->frontmostApplication();
    if (!front) return std::nullopt;
    return front->processIdentifier;
  };
  accessibility_ = std::make_unique<AtspiAccessibility>(loop, frontmostPid);
  windowServer_ = std::make_unique<X11WindowServer>(x11);
  screenCapture_ = std::make_unique<X11ScreenCapture>(x11, loop);
  events_ = std::make_unique<X11EventServices>(x11, loop, frontmostPid);
  pasteboard_ = std::make_unique<X11Pasteboard>(x11, loop);
  audio_ = std::make_unique<AudioModule>(loop);
  permissions_ = std::make_unique<LinuxPermissions>([x11] { return x11 != nullptr && x11->alive(); });
}

LinuxDesktop::~LinuxDesktop() = default;

platform::Desktop LinuxDesktop::desktop() {
  return {*accessibility_, *events_, *workspace_, *pasteboard_, *windowServer_, *screenCapture_, *audio_,
          *permissions_, loop_};
}

}  // namespace linuxdesktop
