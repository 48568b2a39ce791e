// The kind of session, from WAYLAND_DISPLAY, XDG_SESSION_TYPE and DISPLAY.

#include <gtest/gtest.h>

#include "platform/shared/session/SessionType.h"

namespace {

using linuxdesktop::SessionType;

// Checks sessionType over combinations of the three variables. Wayland is taken as present when
// WAYLAND_DISPLAY is non-empty or XDG_SESSION_TYPE is "wayland"; DISPLAY then decides between
// waylandWithXWayland and waylandOnly. Without Wayland a DISPLAY means x11 even under "tty", while
// an "x11" type with an empty DISPLAY gives none.
TEST(SessionType, WaylandWinsOverDisplayWhicheverVariableSaysSo) {
  const struct {
    const char *wayland, *xdg, *display;
    SessionType expected;
  } cases[] = {
      {nullptr, "x11", ":0", SessionType::x11},
      {nullptr, nullptr, ":0", SessionType::x11},  // a login without XDG_SESSION_TYPE, ssh -X
      {nullptr, "tty", "localhost:10.0", SessionType::x11},
      {"wayland-0", "wayland", ":0", SessionType::waylandWithXWayland},
      {"wayland-0", nullptr, ":1", SessionType::waylandWithXWayland},  // the compositor's variable decides
      {nullptr, "wayland", ":0", SessionType::waylandWithXWayland},
      {"wayland-0", "x11", ":0", SessionType::waylandWithXWayland},
      {"wayland-0", "wayland", nullptr, SessionType::waylandOnly},
      {nullptr, "wayland", "", SessionType::waylandOnly},
      {"", "x11", "", SessionType::none},  // empty is unset
      {nullptr, nullptr, nullptr, SessionType::none},
  };
  for (const auto& c : cases) {
    // A null variable prints as "-" and an empty one as nothing, so a failure's trace keeps them
    // apart.
    SCOPED_TRACE(testing::Message() << (c.wayland ? c.wayland : "-") << " " << (c.xdg ? c.xdg : "-") << " "
                                    << (c.display ? c.display : "-"));
    EXPECT_EQ(linuxdesktop::sessionType({c.wayland, c.xdg, c.display}), c.expected);
  }
}


}  // namespace
