/*
 * Builds the services of a Linux session around one X connection and one main loop, and hands them
 * out together as a platform::Desktop. The constructor finds the session type, tries the display,
 * warns about what will not work and then creates every service, even when there is no connection.
 * The workspace comes first because accessibility and keyboard are given a frontmost-process
 * lookup made from it.
 */
#include "platform/linux/LinuxDesktop.h"

#include <cstdlib>
#include <string>

#include "base/log/Log.h"
#include "platform/shared/audio/AudioModule.h"
#include "platform/linux/accessibility/LinuxPermissions.h"
#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/linux/keyboard/X11Keyboard.h"
#include "platform/linux/windows/X11ScreenCapture.h"
#include "platform/linux/windows/X11WindowServer.h"
#include "platform/linux/windows/X11Workspace.h"
#include "platform/shared/applications/FrontmostProcess.h"

namespace linuxdesktop {

namespace {

// What the user is told at the start about the session and its display.
void reportSession(SessionType session, bool connected) {
  const char* display = std::getenv("DISPLAY");
  if (!connected) {
    // An empty DISPLAY counts as unset. With DISPLAY=:1 and no server there, the line begins
    // "cannot open the X display :1".
    std::string line = display != nullptr && *display != '\0'
                           ? "cannot open the X display " + std::string(display)
                           : std::string("no X display: DISPLAY is not set");
    base::logging::warning(line + "; capture, insertion, shortcuts and screenshots fail until the program runs "
                                  "in the desktop session");
  }
  // Tested apart from the connection, so a Wayland session without a display gets both warnings.
  if (session == SessionType::waylandWithXWayland) {
    base::logging::warning("Wayland session: only applications under XWayland are reached; shortcuts, capture and "
                           "typing do not work in native Wayland windows (\"status\" reports inputMonitoring and "
                           "shortcutListening false); log in to an X11 session for all of them");
  } else if (session == SessionType::waylandOnly) {
    base::logging::warning("Wayland session without XWayland: no application can be reached; log in to an X11 "
                           "session");
  }
}

}  // namespace

LinuxDesktop::LinuxDesktop(GlibMainLoop& loop)
    : loop_(loop), session_(sessionType(processEnvironment())), x11_(X11Connection::open()) {
  reportSession(session_, x11_ != nullptr);
  // Borrowed by the services and null without a display; x11_ remains the owner.
  X11Connection* x11 = x11_.get();
  workspace_ = std::make_unique<X11Workspace>(x11, loop);
  // The frontmost process, for the services that need to know who has the focus.
  auto frontmostPid = frontmostProcess(*workspace_);
  accessibility_ = std::make_unique<AtspiAccessibility>(loop, frontmostPid);
  windowServer_ = std::make_unique<X11WindowServer>(x11);
  screenCapture_ = std::make_unique<X11ScreenCapture>(x11, loop);
  keyboard_ = std::make_unique<X11Keyboard>(x11, loop, frontmostPid, reachesEveryApplication(session_));
  pasteboard_ = std::make_unique<X11Pasteboard>(x11, loop);
  audio_ = std::make_unique<AudioModule>(loop);
  // Asks the connection at the time of each call, so a display lost after the start is noticed.
  permissions_ = std::make_unique<LinuxPermissions>([x11] { return x11 != nullptr && x11->alive(); });
}

// Defined here, where the service types are complete, as their unique_ptr members need for
// deletion.
LinuxDesktop::~LinuxDesktop() = default;

platform::Desktop LinuxDesktop::desktop() {
  // The result refers to the members, so it must not outlive this object. The keyboard fills two
  // roles.
  return {*accessibility_, *keyboard_, *keyboard_, *workspace_, *pasteboard_, *windowServer_, *screenCapture_, *audio_,
          *permissions_, loop_};
}

}  // namespace linuxdesktop
