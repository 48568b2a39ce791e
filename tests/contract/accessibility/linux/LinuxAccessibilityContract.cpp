// The accessibility contract on the Linux backend: AT-SPI, against the GTK
// fields application on the test desktop.

#include <cstdlib>

#include "contract/accessibility/AccessibilityContract.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "support/FieldsApp.h"

namespace {

// Runs the shared accessibility tests against a real GTK process. The fixture edits and reads the
// field through app_, while the tests look at the same field through the backend, so each side
// checks the other. The environment is checked before the application is asked whether it is
// ready.
bool onTestDesktop() {
  for (const char* name : {"DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as missing.
    if (value == nullptr || *value == '\0') return false;
  }
  return true;
}

class LinuxDesk {
 public:
  bool ready() { return onTestDesktop() && app_.ready(); }
  platform::Accessibility& ax() { return desktop_.desktop().accessibility; }
  base::Pid pid() { return app_.pid(); }
  void set(const std::string& utf8) { app_.set("entry", utf8); }
  void select(int start, int end) { app_.select("entry", start, end); }
  std::string shown() { return app_.get("entry"); }
  bool eventually(const std::function<bool()>& holds) { return loop_.runUntil(holds, 5.0); }

 private:
  // The loop comes first because desktop_ is built with it and, destroyed in reverse order, goes
  // before it.
  linuxdesktop::GlibMainLoop loop_;
  linuxdesktop::LinuxDesktop desktop_{loop_};
  testsupport::FieldsApp app_{"entry", "Velimar Accessibility Contract"};
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, AccessibilityContract, LinuxDesk);
}  // namespace contract
