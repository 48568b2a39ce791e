#pragma once
// The Wayland session this process runs in, looked at once: the compositor
// connection that every Wayland service shares, the compositor's family, and
// which of the protocols the wlroots pieces need it offers. DISPLAY says
// nothing here: XWayland sets it inside Wayland sessions too.

#include <memory>
#include <optional>
#include <string>

#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/wayland/session/CompositorFamily.h"

namespace waylanddesktop {

enum class Protocol { virtualKeyboard, dataControl, screencopy, foreignToplevel };

class WaylandSession {
 public:
  // Null when this is no Wayland session or its compositor does not answer.
  // Meant to be called once, at start: the answer holds for the process.
  static std::unique_ptr<WaylandSession> detect();

  WaylandConnection& connection() { return *connection_; }
  CompositorFamily family() const { return family_; }
  bool offers(Protocol protocol) const;
  // sway's IPC socket ($SWAYSOCK), when it names one.
  const std::optional<std::string>& swaySocket() const { return swaySocket_; }

 private:
  WaylandSession(std::unique_ptr<WaylandConnection> connection, CompositorFamily family,
                 std::optional<std::string> swaySocket)
      : connection_(std::move(connection)), family_(family), swaySocket_(std::move(swaySocket)) {}

  std::unique_ptr<WaylandConnection> connection_;
  CompositorFamily family_;
  std::optional<std::string> swaySocket_;
};

}  // namespace waylanddesktop
