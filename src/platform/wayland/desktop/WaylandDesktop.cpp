/*
 * Puts the services of a Wayland session together and hands them out as one platform::Desktop. The
 * constructor first tries sway's IPC and the window pictures, both of which may turn out null,
 * then passes plain pointers to them into the services built on top. Those services own none of
 * what they borrow, so the order of construction here and the order of the members in the header
 * belong together. Nothing fails as a whole when the compositor lacks a protocol: the gap is
 * logged as a warning and the service is built all the same.
 */
#include "platform/wayland/desktop/WaylandDesktop.h"

#include <string>
#include <vector>

#include "base/folder/ProgramFolder.h"
#include "base/log/Log.h"
#include "platform/linux/accessibility/LinuxPermissions.h"
#include "platform/shared/applications/FrontmostProcess.h"
#include "platform/shared/audio/AudioModule.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/wayland/accessibility/WaylandAccessibility.h"
#include "platform/wayland/clipboard/DataControlPasteboard.h"
#include "platform/wayland/keyboard/VirtualKeyInjector.h"
#include "platform/wayland/screencopy/WindowPictures.h"
#include "platform/wayland/sway/SwayKeyTap.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayScreenCapture.h"
#include "platform/wayland/windows/SwayWindowServer.h"
#include "platform/wayland/windows/SwayWorkspace.h"

namespace waylanddesktop {

namespace {

// What the user is told at the start about what this compositor cannot give.
void reportMissing(const WaylandSession& session, bool swayAnswers) {
  std::string compositor = "the compositor (" + std::string(nameOf(session.family())) + ")";
  std::vector<std::string> missing;
  if (!session.offers(Protocol::virtualKeyboard)) {
    missing.emplace_back("no virtual keyboard: nothing can be typed or pasted, only the accessibility write inserts");
  }
  if (!swayAnswers) {
    missing.emplace_back("no sway IPC: shortcuts cannot be listened to and windows are known only to accessibility");
  }
  // Each gap is tested by itself, so a compositor without data control and screencopy gets two
  // warnings, and one that offers everything gets none.
  if (!session.offers(Protocol::dataControl)) missing.emplace_back("no clipboard data control: nothing is pasted");
  if (!session.offers(Protocol::screencopy)) missing.emplace_back("no screencopy: \"screen\" fails");
  for (const std::string& what : missing) base::logging::warning(compositor + " offers " + what);
}

}  // namespace

WaylandDesktop::WaylandDesktop(linuxdesktop::GlibMainLoop& loop, std::unique_ptr<WaylandSession> session)
    : loop_(loop), session_(std::move(session)), xwayland_(linuxdesktop::X11Connection::open()) {
  WaylandConnection& connection = session_->connection();
  // A known socket is not enough: swayWindows_ also stays null when connect gives nothing, and the
  // report on the next line goes by that result.
  if (session_->swaySocket()) swayWindows_ = sway::SwayWindows::connect(*session_->swaySocket());
  reportMissing(*session_, swayWindows_ != nullptr);
  pictures_ = WindowPictures::create(connection);
  workspace_ = std::make_unique<SwayWorkspace>(swayWindows_.get(), loop);
  accessibility_ = std::make_unique<WaylandAccessibility>(loop, swayWindows_.get());
  windowServer_ = std::make_unique<SwayWindowServer>(swayWindows_.get());
  screenCapture_ = std::make_unique<SwayScreenCapture>(swayWindows_.get(), pictures_.get());
  keyTap_ = std::make_unique<sway::SwayKeyTap>(session_->swaySocket().value_or(""));
  // The injector asks workspace_ which process is in front, so the workspace must exist by now.
  // Members are destroyed in reverse order of declaration, so the injector also goes before the
  // workspace, the Xwayland connection and the session it uses.
  keyInjector_ = std::make_unique<VirtualKeyInjector>(connection, loop, xwayland_.get(),
                                                      linuxdesktop::frontmostProcess(*workspace_));
  pasteboard_ = std::make_unique<DataControlPasteboard>(&connection,
                                                        base::companionPath("velimar-wayland-clipboard-keeper"));
  audio_ = std::make_unique<linuxdesktop::AudioModule>(loop);
  // The pointer is copied into the lambda, and pictures_ is not assigned again, so the answer
  // stays the one found at the start.
  permissions_ =
      std::make_unique<linuxdesktop::LinuxPermissions>([pictures = pictures_.get()] { return pictures != nullptr; });
}

// Defined here because the header only declares the service classes, and unique_ptr needs the
// complete types to delete them.
WaylandDesktop::~WaylandDesktop() = default;

platform::Desktop WaylandDesktop::desktop() {
  // The initialisers go by position, so their order must follow the members of platform::Desktop.
  return {accessibility_->service(), *keyTap_,       *keyInjector_, *workspace_, *pasteboard_,
          *windowServer_,            *screenCapture_, *audio_,       *permissions_, loop_};
}

}  // namespace waylanddesktop
