// The key injector on sway: every key of the key table reaches the
// compositor as its own keysym, seen through sway bindings of those keys
// (which fire for the virtual keyboard's keys too), and Command is Control.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/wayland/keyboard/VirtualKeyInjector.h"
#include "platform/wayland/sway/KeyNames.h"
#include "platform/wayland/sway/SwayShortcuts.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::sway::Chord;

class KeyInjectorTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    connection_ = waylanddesktop::WaylandConnection::connect();
    ASSERT_NE(connection_, nullptr);
    injector_ = std::make_unique<waylanddesktop::VirtualKeyInjector>(*connection_, loop_, nullptr,
                                                                     [this] { return frontmost_; });
    ASSERT_TRUE(injector_->mayPost());
    shortcuts_ = waylanddesktop::sway::SwayShortcuts::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(shortcuts_, nullptr);
  }

  // Binds the chords; heard_ collects the indices of those pressed.
  void bind(const std::vector<Chord>& chords) {
    ASSERT_TRUE(shortcuts_->bind(chords, [this](std::size_t chord, bool pressed) {
      if (pressed) heard_.push_back(chord);
    }));
  }
  // What was heard once count presses came, or nothing did for a while.
  std::vector<std::size_t> heardAfter(std::size_t count) {
    loop_.runUntil([&] { return heard_.size() >= count; }, count > 0 ? 2 : 0.3);
    loop_.runUntil([] { return false; }, 0.1);  // and nothing more
    return std::exchange(heard_, {});
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::WaylandConnection> connection_;
  std::unique_ptr<waylanddesktop::VirtualKeyInjector> injector_;
  std::unique_ptr<waylanddesktop::sway::SwayShortcuts> shortcuts_;
  std::optional<base::Pid> frontmost_;
  std::vector<std::size_t> heard_;
};

TEST_F(KeyInjectorTest, EveryKeyOfTheTableArrivesAsItsKeysym) {
  std::vector<keys::KeyCode> codes;
  std::vector<Chord> chords;
  for (keys::KeyCode code = 0; code < 128; ++code) {
    if (auto name = waylanddesktop::sway::keyName(code)) {
      // Keys that share a keysym (Tab) are bound once.
      if (std::ranges::find(chords, *name, &Chord::key) != chords.end()) continue;
      codes.push_back(code);
      chords.push_back({0, *name});
    }
  }
  bind(chords);
  std::vector<std::size_t> pressed;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ASSERT_TRUE(injector_->press(codes[i], 0)) << chords[i].key;
    pressed.push_back(i);
  }
  EXPECT_EQ(heardAfter(pressed.size()), pressed);
}

TEST_F(KeyInjectorTest, CommandIsControlAndAKeyForAProcessNotInFrontIsDropped) {
  bind({{keys::flag::leftControl, "v"}, {keys::flag::leftShift, "Return"}});
  ASSERT_TRUE(injector_->press(keys::code::v, keys::flag::anyCommand));
  ASSERT_TRUE(injector_->press(keys::code::returnKey, keys::flag::anyShift));
  EXPECT_EQ(heardAfter(2), (std::vector<std::size_t>{0, 1}));

  frontmost_ = 1234;
  EXPECT_TRUE(injector_->pressFor(4321, keys::code::v, keys::flag::rightCommand));
  EXPECT_TRUE(heardAfter(0).empty());
  EXPECT_TRUE(injector_->pressFor(1234, keys::code::v, keys::flag::rightCommand));
  EXPECT_EQ(heardAfter(1), std::vector<std::size_t>{0});
}

}  // namespace
