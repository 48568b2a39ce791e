#pragma once
// What kind of graphical session the process runs in, from its environment.
// The backend speaks X11: in an X11 session it reaches every application; in
// a Wayland session only those that run under XWayland (DISPLAY is set there
// too, so DISPLAY alone says nothing); without either, nothing.

#include <string_view>

namespace linuxdesktop {

enum class SessionType { x11, waylandWithXWayland, waylandOnly, none };

struct SessionEnvironment {
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* sessionType = nullptr;     // XDG_SESSION_TYPE
  const char* display = nullptr;         // DISPLAY
};

// Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland";
// then with XWayland when DISPLAY is set. Otherwise X11 when DISPLAY is set.
SessionType sessionType(const SessionEnvironment& environment);
SessionEnvironment processEnvironment();

// "X11", "Wayland with XWayland", "Wayland only", "no graphical session".
std::string_view describe(SessionType type);

// Whether the X11 backend reaches every application of the session.
inline bool reachesEveryApplication(SessionType type) { return type == SessionType::x11; }

}  // namespace linuxdesktop
