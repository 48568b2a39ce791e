// The accessibility contract on the simulated desktop.

#include "base/text/Text.h"
#include "contract/accessibility/AccessibilityContract.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

// Runs the shared accessibility tests on a simulated desktop held in memory. The constructor adds
// an application with one window and text field, focuses the field and brings the application to
// the front; the fixture then changes the field directly and the tests read it through the
// service.
class SimDesk {
 public:
  SimDesk() {
    sim::SimApplication& app =
        desktop_.addApplication({4242, {"org.example.Fields"}});
    field_ = &app.addWindow(7, {{200, 150}, {480, 320}}).addTextField();
    app.focus(*field_);
    desktop_.activate(4242);
  }

  bool ready() { return true; }
  platform::Accessibility& ax() { return desktop_.accessibility; }
  base::Pid pid() { return 4242; }
  void set(const std::string& utf8) { field_->setValue(base::fromUtf8(utf8)); }
  // In characters, as a user selects: the field counts code units.
  void select(int start, int end) {
    auto units = [&](int characters) {
      std::int64_t at = 0;
      // A lead surrogate, 0xD800 to 0xDBFF, opens a two-unit character: in "a😀b", units(2) adds 1,
      // then 2, and gives 3. The count must stay within the text's characters.
      for (int i = 0; i < characters; ++i) at += (field_->value[static_cast<std::size_t>(at)] & 0xFC00) == 0xD800 ? 2 : 1;
      return at;
    };
    // Stored as start and length: select(2, 3) on that text gives {3, 4 - 3}.
    field_->selection = {units(start), units(end) - units(start)};
  }
  std::string shown() { return base::toUtf8(field_->value); }
  bool eventually(const std::function<bool()>& holds) { return holds(); }

 private:
  sim::VirtualLoop loop_;
  sim::SimDesktop desktop_{loop_};
  sim::SimTextField* field_ = nullptr;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, AccessibilityContract, SimDesk);
}  // namespace contract
