// The desktop module: the X11 and Wayland backends and the readiness probe,
// behind the factory the program looks up (native/backend/DesktopModule.h).
// Here the Wayland backend's compositor is asked whether it answers: the
// program chooses from its environment alone, so that its start connects to
// nothing and loads no desktop library.

#include "native/backend/DesktopModule.h"
#include "native/desktopmodule/WaylandReadiness.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/diagnostics/ReadinessProbe.h"
#include "platform/wayland/desktop/WaylandDesktop.h"

namespace native {

namespace {

// A backend held as the seam sees it.
template <typename Backend>
class Held final : public RealDesktop {
 public:
  template <typename... Arguments>
  explicit Held(Arguments&&... arguments) : backend_(std::forward<Arguments>(arguments)...) {}
  platform::Desktop desktop() override { return backend_.desktop(); }

 private:
  Backend backend_;
};

// The compositor when the Wayland backend is wanted and it answers; else, when wanted, says the X11 one serves.
std::unique_ptr<waylanddesktop::WaylandSession> answeringCompositor(bool wayland) {
  if (!wayland) return nullptr;
  auto session = waylanddesktop::WaylandSession::detect();
  if (!session) base::logging::warning("the Wayland compositor does not answer: the X11 backend serves the session");
  return session;
}

class Module final : public DesktopModule {
 public:
  std::unique_ptr<RealDesktop> build(linuxdesktop::GlibMainLoop& loop, bool wayland) override {
    if (auto session = answeringCompositor(wayland)) {
      const std::string family(waylanddesktop::nameOf(session->family()));
      base::logging::info("the desktop is set up: backend Wayland (" + family + ")");
      return std::make_unique<Held<waylanddesktop::WaylandDesktop>>(loop, std::move(session));
    }
    base::logging::info("the desktop is set up: backend X11");
    return std::make_unique<Held<linuxdesktop::LinuxDesktop>>(loop);
  }

  linuxdesktop::ReadinessFacts probe(linuxdesktop::GlibMainLoop& loop, bool wayland) override {
    std::optional<linuxdesktop::WaylandReadiness> compositor;
    if (auto session = answeringCompositor(wayland)) compositor = waylandReadiness(*session);
    return linuxdesktop::probeReadiness(loop, std::move(compositor));
  }
};

}  // namespace

}  // namespace native

extern "C" __attribute__((visibility("default"))) native::DesktopModule* velimarDesktopModule(
    base::logging::Level level) {
  base::logging::setLevel(level);
  return new native::Module();
}
