// The sway key tap on sway itself, pressed on the desktop's keyboard: what
// sway reports of modifiers bound alone, of held keys and of a release it
// leaves out, and what the application still gets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "platform/wayland/sway/SwayKeyTap.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using Kind = keys::KeyEvent::Kind;
namespace code = keys::code;
namespace flag = keys::flag;

class SwayKeyTapTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    tap_ = std::make_unique<waylanddesktop::sway::SwayKeyTap>(std::getenv("SWAYSOCK"));
    fields_ = waylandtest::startFields(waylandtest::Shell::native);
    ASSERT_TRUE(fields_->ready());
  }

  void listenFor(const platform::Listening& listening) {
    auto tap = tap_->open({[this](const keys::KeyEvent& event) {
                             std::lock_guard guard(lock_);
                             heard_.push_back({event.kind, event.code, event.flags & keys::modifierMask, event.repeated});
                             return true;
                           },
                           [](platform::KeyTap::Loss) { ADD_FAILURE() << "the tap was lost"; }});
    ASSERT_TRUE(tap);
    ASSERT_TRUE(tap_->listenFor(*tap, listening));
  }
  // What was heard once count events came, or after a while; then forgotten.
  std::vector<keys::KeyEvent> heard(std::size_t count) {
    waylandtest::eventually([&] {
      std::lock_guard guard(lock_);
      return heard_.size() >= count;
    }, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // and nothing more
    std::lock_guard guard(lock_);
    return std::exchange(heard_, {});
  }
  bool fieldHas(const std::string& text) {
    return waylandtest::eventually([&] { return fields_->get("entry") == text; }, 3);
  }

  std::unique_ptr<waylanddesktop::sway::SwayKeyTap> tap_;
  std::unique_ptr<testsupport::FieldsApp> fields_;
  waylandtest::TestKeyboard keys_;
  std::mutex lock_;
  std::vector<keys::KeyEvent> heard_;
};

constexpr keys::Flags kRightControl = flag::rightControl;
constexpr keys::Flags kShift = flag::leftShift;

TEST_F(SwayKeyTapTest, AModifierBoundAloneIsHeardAndStillHoldsForTheApplication) {
  listenFor({{{flag::rightControl, {}}}, {}, false});
  ASSERT_TRUE(keys_.tap("Control_R"));
  EXPECT_EQ(heard(2), (std::vector<keys::KeyEvent>{{Kind::flags, code::rightControl, kRightControl, false},
                                                   {Kind::flags, code::rightControl, 0, false}}));
  // Bound, the key's press reaches no application, but its modifier does:
  // Control+A still selects all.
  ASSERT_TRUE(keys_.tap("a") && keys_.tap("b"));
  ASSERT_TRUE(fieldHas("ab"));
  ASSERT_TRUE(keys_.down("Control_R") && keys_.tap("a") && keys_.up("Control_R") && keys_.tap("c"));
  EXPECT_TRUE(fieldHas("c")) << "the field has " << fields_->get("entry");
}

TEST_F(SwayKeyTapTest, AHeldChordIsHeardOnceAndAReleaseSwayLeavesOutComesWithTheNextPress) {
  listenFor({{{flag::leftShift, code::k}}, {}, false});
  // Held past the keyboard's repeat delay, with another key going down: sway
  // reports the press, no repeats, and no release.
  ASSERT_TRUE(keys_.down("Shift_L") && keys_.down("k"));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_TRUE(keys_.tap("j") && keys_.up("k") && keys_.up("Shift_L"));
  EXPECT_EQ(heard(2), (std::vector<keys::KeyEvent>{{Kind::flags, code::leftShift, kShift, false},
                                                   {Kind::down, code::k, kShift, false}}));
  EXPECT_TRUE(fieldHas("J"));

  ASSERT_TRUE(keys_.down("Shift_L") && keys_.tap("k") && keys_.up("Shift_L"));
  EXPECT_EQ(heard(6), (std::vector<keys::KeyEvent>{{Kind::up, code::k, kShift, false},
                                                   {Kind::flags, code::leftShift, 0, false},
                                                   {Kind::flags, code::leftShift, kShift, false},
                                                   {Kind::down, code::k, kShift, false},
                                                   {Kind::up, code::k, kShift, false},
                                                   {Kind::flags, code::leftShift, 0, false}}));
  EXPECT_EQ(fields_->get("entry"), "J");
}

TEST_F(SwayKeyTapTest, AKeyListenedForOnItsOwnIsHeardWithoutModifiersAndKeptFromTheField) {
  listenFor({{}, {code::k}, false});
  ASSERT_TRUE(keys_.tap("k") && keys_.tap("j"));
  EXPECT_EQ(heard(2), (std::vector<keys::KeyEvent>{{Kind::down, code::k, 0, false}, {Kind::up, code::k, 0, false}}));
  EXPECT_TRUE(fieldHas("j"));
  // With a modifier it is another combination, which passes.
  ASSERT_TRUE(keys_.down("Shift_L") && keys_.tap("k") && keys_.up("Shift_L"));
  EXPECT_TRUE(fieldHas("jK"));
  tap_.reset();
  ASSERT_TRUE(keys_.tap("k"));
  EXPECT_TRUE(fieldHas("jKk")) << "the binding outlived the tap";
}

}  // namespace
