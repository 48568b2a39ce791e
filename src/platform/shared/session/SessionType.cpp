/*
 * Classifies the graphical session: processEnvironment reads three variables, sessionType decides
 * from those strings alone, and describe names the result.
 */
#include "platform/shared/session/SessionType.h"

#include <cstdlib>

namespace linuxdesktop {

namespace {

// A variable set to the empty string counts as unset.
bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

SessionType sessionType(const SessionEnvironment& environment) {
  bool wayland = set(environment.waylandDisplay) ||
                 (environment.sessionType != nullptr && std::string_view(environment.sessionType) == "wayland");
  bool display = set(environment.display);
  if (wayland) return display ? SessionType::waylandWithXWayland : SessionType::waylandOnly;
  return display ? SessionType::x11 : SessionType::none;
}

SessionEnvironment processEnvironment() {
  // These pointers lead into the process's own environment, so a later setenv or unsetenv may
  // leave them stale.
  return {std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY")};
}

std::string_view describe(SessionType type) {
  switch (type) {
    case SessionType::x11: return "X11";
    case SessionType::waylandWithXWayland: return "Wayland with XWayland";
    case SessionType::waylandOnly: return "Wayland only";
    case SessionType::none: return "no graphical session";
  }
  return "";
}

}  // namespace linuxdesktop
