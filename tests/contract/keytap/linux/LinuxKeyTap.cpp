// The key tap contract on the test desktop: another X client presses the
// keys through XTest, and a GTK window reads its field back itself.

// GoogleTest first: Xlib defines None and Bool.
#include "contract/keytap/KeyTapContract.h"

#include <X11/Xlib.h>

#include <memory>

#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "support/FieldsApp.h"
#include "support/KeyboardDesktop.h"

namespace {

class LinuxKeyTap : public keyboardtest::KeyboardDesktop {
 protected:
  void TearDown() override {
    app_.reset();
    KeyboardDesktop::TearDown();
  }
  platform::KeyTap& tap() { return *keyboard; }
  void openField() {
    app_ = std::make_unique<testsupport::FieldsApp>("entry");
    ASSERT_TRUE(app_->ready());
  }
  std::string fieldText(const std::string& expected) { return readBack(*app_, "entry", expected); }
  void userPresses(const std::vector<keys::KeyCode>& modifiers, keys::KeyCode key) {
    std::vector<std::string> steps;
    for (keys::KeyCode modifier : modifiers) steps.push_back("+" + modifierName(modifier));
    steps.push_back(XKeysymToString(linuxdesktop::keysymForVirtualKeyCode(key).value_or(NoSymbol)));
    for (keys::KeyCode modifier : modifiers) steps.push_back("-" + modifierName(modifier));
    keys(steps);
  }
  bool waitFor(const std::function<bool()>& done) { return runUntil(done); }
  void settle() { serve(0.3); }

 private:
  // The left sides' keysyms (Command is Super).
  static std::string modifierName(keys::KeyCode modifier) {
    if (modifier == keys::control.leftKey) return "Control_L";
    if (modifier == keys::shift.leftKey) return "Shift_L";
    if (modifier == keys::option.leftKey) return "Alt_L";
    if (modifier == keys::command.leftKey) return "Super_L";
    ADD_FAILURE() << "no keysym for modifier key " << modifier;
    return "";
  }
  std::unique_ptr<testsupport::FieldsApp> app_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, KeyTapContract, LinuxKeyTap);
}  // namespace contract
