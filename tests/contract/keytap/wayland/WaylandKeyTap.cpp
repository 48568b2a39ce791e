// The key tap contract on sway, under the Wayland test desktop: the desktop's
// own keyboard (velimar-test-keyboard) is the user's, and a GTK window, native
// or under Xwayland, reads its field back itself.

// GoogleTest first: Xlib defines None and Bool.
#include "contract/keytap/KeyTapContract.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "platform/wayland/sway/SwayKeyTap.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylandtest::Shell;

template <Shell shell>
class WaylandKeyTap : public testing::Test {
 protected:
  static constexpr bool reportsOnlyBoundChords = true;

  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    tap_ = std::make_unique<waylanddesktop::sway::SwayKeyTap>(std::getenv("SWAYSOCK"));
  }
  void TearDown() override {
    tap_.reset();
    app_.reset();
  }
  platform::KeyTap& tap() { return *tap_; }
  void openField() {
    app_ = waylandtest::startFields(shell);
    ASSERT_TRUE(app_->ready());
  }
  std::string fieldText(const std::string& expected) {
    std::string text;
    waylandtest::eventually([&] { return (text = app_->get("entry")) == expected; }, 3);
    return text;
  }
  void userPresses(const std::vector<keys::KeyCode>& modifiers, keys::KeyCode key) {
    for (keys::KeyCode modifier : modifiers) ASSERT_TRUE(keyboard_.down(modifierName(modifier)));
    ASSERT_TRUE(keyboard_.tap(XKeysymToString(linuxdesktop::keysymForVirtualKeyCode(key).value_or(NoSymbol))));
    for (keys::KeyCode modifier : modifiers) ASSERT_TRUE(keyboard_.up(modifierName(modifier)));
  }
  bool waitFor(const std::function<bool()>& done) { return waylandtest::eventually(done); }
  void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

 private:
  // The keysym of a modifier key's side (Command is Super).
  static std::string modifierName(keys::KeyCode modifier) {
    for (const keys::Family& family : keys::families) {
      keys::Flags side = modifier == family.leftKey ? family.left : modifier == family.rightKey ? family.right : 0;
      std::vector<KeySym> keysyms = linuxdesktop::keysymsOfModifier(side);
      if (!keysyms.empty()) return XKeysymToString(keysyms.front());
    }
    ADD_FAILURE() << "no keysym for modifier key " << modifier;
    return "";
  }

  std::unique_ptr<waylanddesktop::sway::SwayKeyTap> tap_;
  std::unique_ptr<testsupport::FieldsApp> app_;
  waylandtest::TestKeyboard keyboard_;
};

using NativeKeyTap = WaylandKeyTap<Shell::native>;
using XwaylandKeyTap = WaylandKeyTap<Shell::xwayland>;

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(WaylandNative, KeyTapContract, NativeKeyTap);
INSTANTIATE_TYPED_TEST_SUITE_P(Xwayland, KeyTapContract, XwaylandKeyTap);
}  // namespace contract
