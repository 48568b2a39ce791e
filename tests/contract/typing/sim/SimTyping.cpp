// The typing contract on the simulated desktop.

#include "base/text/Text.h"
#include "contract/typing/TypingContract.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

// The one process these tests type into: it owns the field, and the contract posts to 100100 when
// it wants a process that is not in front.
constexpr base::Pid notes = 100;

class SimTyping : public testing::Test {
 protected:
  platform::KeyInjector& injector() { return desk.keyboard; }
  void openField(bool multiLine) {
    sim::SimApplication* app = desk.application(notes);
    // The text test opens a field for each case within one test, so the application is added once
    // and later calls only give it another window.
    if (app == nullptr) app = &desk.addApplication({notes, {"com.example.Notes"}});
    sim::SimWindow& window = app->addWindow(++windows_, {{50, 60}, {800, 600}});
    field_ = &window.addTextField(multiLine ? u"AXTextArea" : u"AXTextField");
    app->focus(*field_);
    desk.activate(notes);
    // Runs what the activation queued, so that the field is in front before the first key.
    loop.runUntilIdle();
  }
  std::optional<base::Pid> fieldOwner() { return notes; }
  // The expected text is not needed: once the loop is idle nothing more can arrive, so there is
  // nothing to wait for.
  std::string fieldText(const std::string&) {
    loop.runUntilIdle();
    return base::toUtf8(field_->value);
  }
  int activations() { return field_->returns; }
  void putOnClipboard(const std::string& utf8) { desk.pasteboard.externalWriteString(utf8); }
  void settle() { loop.runUntilIdle(); }

  // Declared before the desktop, which is built on it and so must be destroyed first.
  sim::VirtualLoop loop;
  sim::SimDesktop desk{loop};

 private:
  sim::SimTextField* field_ = nullptr;
  std::uint32_t windows_ = 0;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, TypingContract, SimTyping);
}  // namespace contract
