// Global shortcuts as sway bindings, pressed on the desktop's keyboard.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/sway/SwayShortcuts.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::sway::Chord;
using waylanddesktop::sway::SwayShortcuts;

// chord is the position in the vector given to bind, so with {F7, z} bound, {1, true} is a press
// of z.
struct Heard {
  std::size_t chord;
  bool pressed;
  friend bool operator==(const Heard&, const Heard&) = default;
};

class SwayShortcutsTest : public testing::Test {
 protected:
  // Each test gets its own connection and its own field. The field is started last and must be
  // ready before keys are sent, since some tests read what was typed into it.
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    shortcuts_ = SwayShortcuts::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(shortcuts_, nullptr);
    fields_ = waylandtest::startFields(waylandtest::Shell::native);
    ASSERT_TRUE(fields_->ready());
  }

  // heard_ is appended to and never cleared, so an expectation later in a test has to repeat the
  // events of the earlier ones.
  void bind(const std::vector<Chord>& chords) {
    ASSERT_TRUE(shortcuts_->bind(chords, [this](std::size_t chord, bool pressed) { heard_.push_back({chord, pressed}); }));
  }
  // Serves the loop for a moment, so that late events would arrive.
  std::vector<Heard> heardAfter(double seconds = 0.3) {
    // The condition is never true, so the loop runs for the whole time. Returning at the first
    // event would miss a repeated press or a stray release.
    loop_.runUntil([] { return false; }, seconds);
    return heard_;
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<SwayShortcuts> shortcuts_;
  std::unique_ptr<testsupport::FieldsApp> fields_;
  waylandtest::TestKeyboard keys_;
  std::vector<Heard> heard_;
};

TEST_F(SwayShortcutsTest, APressAndItsReleaseAreHeardOnceAndTheKeyNeverReachesTheField) {
  bind({{0, "F7"}, {0, "z"}});
  ASSERT_TRUE(keys_.down("z"));
  // Held past the keyboard's repeat delay: no second press.
  EXPECT_EQ(heardAfter(1.0), (std::vector<Heard>{{1, true}}));
  // F7 was bound first and so is heard as chord 0, after z as chord 1.
  ASSERT_TRUE(keys_.up("z"));
  ASSERT_TRUE(keys_.tap("F7"));
  EXPECT_EQ(heardAfter(), (std::vector<Heard>{{1, true}, {1, false}, {0, true}, {0, false}}));
  EXPECT_EQ(fields_->get("entry"), "");
}

TEST_F(SwayShortcutsTest, AChordSwallowsItsKeyAndLetsTheModifiersPass) {
  bind({{keys::flag::leftCommand | keys::flag::leftShift, "space"}});
  ASSERT_TRUE(keys_.down("Super_L") && keys_.down("Shift_L") && keys_.tap("space"));
  ASSERT_TRUE(keys_.up("Shift_L") && keys_.up("Super_L"));
  EXPECT_EQ(heardAfter(), (std::vector<Heard>{{0, true}, {0, false}}));
  // The modifiers let go before the key.
  ASSERT_TRUE(keys_.down("Super_L") && keys_.down("Shift_L") && keys_.down("space"));
  // The release must still be heard although Shift and Super are already up when space is let go.
  ASSERT_TRUE(keys_.up("Shift_L") && keys_.up("Super_L") && keys_.up("space"));
  EXPECT_EQ(heardAfter(), (std::vector<Heard>{{0, true}, {0, false}, {0, true}, {0, false}}));
  // An entry of exactly "a" shows two things: no space got through, and no modifier is still held
  // to change the key.
  ASSERT_TRUE(keys_.tap("a"));
  EXPECT_TRUE(waylandtest::eventually([&] { return fields_->get("entry") == "a"; }))
      << "the field has " << fields_->get("entry");
}

TEST_F(SwayShortcutsTest, BindingsGoWhenReplacedAndWhenTheirOwnerGoes) {
  bind({{0, "z"}});
  bind({{0, "F7"}});
  // z belonged to the first bind only. Waiting until it is in the field proves the key was handled
  // before heard_ is checked for being empty.
  ASSERT_TRUE(keys_.tap("z"));
  EXPECT_TRUE(waylandtest::eventually([&] { return fields_->get("entry") == "z"; }));
  EXPECT_TRUE(heardAfter().empty());
  bind({{0, "y"}});
  shortcuts_.reset();
  ASSERT_TRUE(keys_.tap("y"));
  // The field still has the z from before, so y is appended to it.
  EXPECT_TRUE(waylandtest::eventually([&] { return fields_->get("entry") == "zy"; }));
}

TEST_F(SwayShortcutsTest, AChordSwayCannotBindIsRefused) {
  // Calls bind directly, because the fixture's helper asserts that binding succeeds.
  EXPECT_FALSE(shortcuts_->bind({{0, "NotAKeysym"}}, [](std::size_t, bool) {}));
}

}  // namespace
