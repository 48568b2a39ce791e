// "listen" on sway: the hold chord, pressed and released on the desktop's
// keyboard (a virtual keyboard, as the user's is one more keyboard of the
// seat), gives "pressed" with the capture of the focused field and
// "released"; the chord's key never reaches the field, other keys do.

#include <gtest/gtest.h>

#include "wayland/e2e/Program.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;
using waylandtest::Shell;

class ShortcutTest : public testing::TestWithParam<Shell> {
 protected:
  void SetUp() override { waylandtest::requireWaylandDesktop(); }

  // The names of the events written within a moment.
  static std::vector<std::string> eventsWithin(testsupport::NativeSession& native) {
    std::vector<std::string> names;
    for (const Json& event : native.eventsWithin(std::chrono::milliseconds(400))) names.push_back(event.value("event", ""));
    return names;
  }

  waylandtest::TestKeyboard keyboard;
};

TEST_P(ShortcutTest, TheHoldChordPressesWithTheCaptureAndReleasesWhenLetGo) {
  auto app = waylandtest::startFields(GetParam(), "entry");
  ASSERT_TRUE(app->ready());
  auto native = waylande2e::startNative();
  Json configured = native.request({{"method", "configure"},
                                    {"holdShortcut", "Control+Space"},
                                    {"handsfreeShortcut", "Shift+Tab"},
                                    {"pasteShortcut", "Shift+F5"}});
  ASSERT_EQ(configured["ok"], true) << configured;
  ASSERT_EQ(native.request({{"method", "listen"}})["ok"], true);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(keyboard.down("Control_L") && keyboard.down("space"));
    std::optional<Json> pressed = native.nextEvent(std::chrono::seconds(2));
    ASSERT_TRUE(pressed) << "no event for the hold chord";
    EXPECT_EQ(pressed->value("event", ""), "pressed") << *pressed;
    EXPECT_EQ(pressed->value("pid", 0), app->pid()) << *pressed;
    EXPECT_TRUE(pressed->contains("target")) << *pressed;
    ASSERT_TRUE(keyboard.up("space") && keyboard.up("Control_L"));
    EXPECT_EQ(eventsWithin(native), std::vector<std::string>{"released"});
    // The capture is held until an insert uses it or it is cancelled.
    native.request({{"method", "cancel"}});
  }
  ASSERT_TRUE(keyboard.tap("z"));
  EXPECT_TRUE(waylandtest::eventually([&] { return app->get("entry") == "z"; }))
      << "the entry holds \"" << app->get("entry") << "\": the chord's key reached it, or the marker did not";
  EXPECT_EQ(eventsWithin(native), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shells, ShortcutTest, testing::Values(Shell::native, Shell::xwayland), waylandtest::shellName);

}  // namespace
