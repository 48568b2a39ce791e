/*
 * Fills the readiness facts from what the session says of its compositor and protocols, and tests
 * sway's socket by using it.
 */
#include "native/desktopmodule/WaylandReadiness.h"

#include "platform/wayland/sway/SwayIpc.h"

namespace native {

linuxdesktop::WaylandReadiness waylandReadiness(const waylanddesktop::WaylandSession& session) {
  using waylanddesktop::Protocol;
  linuxdesktop::WaylandReadiness found;
  found.compositor = waylanddesktop::nameOf(session.family());
  found.virtualKeyboard = session.offers(Protocol::virtualKeyboard);
  found.dataControl = session.offers(Protocol::dataControl);
  found.screencopy = session.offers(Protocol::screencopy);
  if (session.swaySocket()) {
    auto ipc = waylanddesktop::sway::SwayIpc::connect(*session.swaySocket());
    // A socket path does not show that anything listens, so this is true only after a connection
    // and an answered version request.
    found.swayIpc = ipc && ipc->request(waylanddesktop::sway::Request::getVersion).has_value();
  }
  return found;
}

}  // namespace native
