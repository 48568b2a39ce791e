// The key tap contract on the simulated desktop: the test is the user.

#include "base/text/Text.h"
#include "contract/keytap/KeyTapContract.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

constexpr base::Pid notes = 100;

class SimKeyTap : public testing::Test {
 protected:
  platform::KeyTap& tap() { return desk.keyboard; }
  // Must run before fieldText(), which reads through field_. The field belongs to the desktop;
  // field_ only points to it.
  void openField() {
    sim::SimApplication& app = desk.addApplication({notes, {"com.example.Notes"}});
    field_ = &app.addWindow(1, {{50, 60}, {800, 600}}).addTextField();
    app.focus(*field_);
    desk.activate(notes);
    loop.runUntilIdle();
  }
  // The expected text is not needed: once the loop is idle, the field has what it will get.
  std::string fieldText(const std::string&) {
    loop.runUntilIdle();
    return base::toUtf8(field_->value);
  }
  void userPresses(const std::vector<keys::KeyCode>& modifiers, keys::KeyCode key) {
    using Kind = keys::KeyEvent::Kind;
    keys::Flags held = 0;
    // Each event carries the flags as they are after the change. With Control and Shift, the
    // presses report Control, then both; the releases, in the same order, report Shift, then none.
    for (keys::KeyCode modifier : modifiers) desk.keyboard.feed(Kind::flags, modifier, held |= bit(modifier));
    desk.keyboard.feed(Kind::down, key, held);
    desk.keyboard.feed(Kind::up, key, held);
    for (keys::KeyCode modifier : modifiers) desk.keyboard.feed(Kind::flags, modifier, held &= ~bit(modifier));
  }
  bool waitFor(const std::function<bool()>& done) {
    // Nothing more can arrive once the loop is idle, so one check decides.
    loop.runUntilIdle();
    return done();
  }
  void settle() { loop.runUntilIdle(); }

  sim::VirtualLoop loop;
  // Built on loop, so it must be declared after it.
  sim::SimDesktop desk{loop};

 private:
  // The flags bits a modifier key sets: its side's bit and its family's.
  static keys::Flags bit(keys::KeyCode modifier) {
    // Left Shift gives Shift's left bit and its side-independent bit; a key of no family gives 0.
    for (const keys::Family& family : keys::families) {
      if (modifier == family.leftKey) return family.left | family.independent;
      if (modifier == family.rightKey) return family.right | family.independent;
    }
    return 0;
  }
  sim::SimTextField* field_ = nullptr;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, KeyTapContract, SimKeyTap);
}  // namespace contract
