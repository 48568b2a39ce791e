#pragma once
// Which family of compositor a Wayland session runs, from what it shows a
// client: the registry's globals, sway's IPC socket, the names its session
// bus carries. The family decides the mechanisms: wlroots compositors offer
// the virtual keyboard, data control and screencopy protocols; KWin offers
// data control but its own input and pictures over D-Bus; mutter none of
// them. KWin offers wlroots' data control too, so its own marks win; sway
// offers some KDE protocols, so only KWin's own count.

#include <string>
#include <string_view>
#include <vector>

namespace waylanddesktop {

enum class CompositorFamily { wlroots, kde, gnome, other };

struct SessionFacts {
  std::vector<std::string> globals;   // interface names
  bool swaySocket = false;            // SWAYSOCK names a socket
  std::vector<std::string> busNames;  // the session bus's names
};

CompositorFamily compositorFamily(const SessionFacts& facts);
std::string_view nameOf(CompositorFamily family);

}  // namespace waylanddesktop
