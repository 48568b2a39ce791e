// What the session detection sees of headless sway.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/wayland/session/WaylandSession.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::CompositorFamily;
using waylanddesktop::Protocol;
using waylanddesktop::WaylandSession;

TEST(SessionTest, SwayIsAWlrootsCompositorWithEveryProtocolTheBackendUses) {
  waylandtest::requireWaylandDesktop();
  auto session = WaylandSession::detect();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->family(), CompositorFamily::wlroots);
  EXPECT_EQ(session->swaySocket(), std::string(std::getenv("SWAYSOCK")));
  for (Protocol protocol : {Protocol::virtualKeyboard, Protocol::dataControl, Protocol::screencopy,
                            Protocol::foreignToplevel}) {
    EXPECT_TRUE(session->offers(protocol)) << static_cast<int>(protocol);
  }
}

TEST(SessionTest, WithoutWaylandDisplayThisIsNoWaylandSessionWhateverSocketsLieAround) {
  // Copied into a string, because the pointer getenv returns need not survive the changes to the
  // environment below.
  std::string display = std::getenv("WAYLAND_DISPLAY");
  // SWAYSOCK stays set, so detection must not take sway's socket alone for a session.
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(WaylandSession::detect(), nullptr);
  // A name is set this time, but no compositor listens under it.
  setenv("WAYLAND_DISPLAY", "velimar-no-such-compositor", 1);
  EXPECT_EQ(WaylandSession::detect(), nullptr);
  // Put back for the tests that run later in the same process.
  setenv("WAYLAND_DISPLAY", display.c_str(), 1);
}

}  // namespace
