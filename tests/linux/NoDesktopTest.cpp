// Without any desktop the service starts without touching AT-SPI, and then
// answers every call with an error code: no crash, no hang. Run in a fresh
// child process, as libatspi starts once per process.

#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/accessibility/AtspiAccessibility.h"

namespace {

using platform::Attribute;
using platform::RangeAttribute;

// Unsets variables for the scope of a test and puts them back after.
class WithoutVariables {
 public:
  explicit WithoutVariables(std::vector<std::string> names) {
    for (std::string& name : names) {
      const char* value = std::getenv(name.c_str());
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
  }
  ~WithoutVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Exits 0 when every call failed with an error code and AT-SPI was started
// only by the first call; reports the others on standard error.
[[noreturn]] void callEverythingWithoutADesktop() {
  alarm(20);  // a hang ends the child and fails the test
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::AtspiAccessibility ax(loop, [] { return std::optional<base::Pid>(getpid()); });
  bool ok = true;
  if (atspi_is_initialized()) {
    std::cerr << "AT-SPI was started before it was used\n";
    ok = false;
  }
  auto expectFailure = [&](const std::string& what, platform::AXError code) {
    if (code == platform::kAXErrorSuccess) {
      std::cerr << what << " succeeded\n";
      ok = false;
    }
  };
  for (const platform::Element& element : {ax.systemWide(), ax.application(getpid())}) {
    for (Attribute attribute :
         {Attribute::focusedElement, Attribute::role, Attribute::manualAccessibility, Attribute::menuBar}) {
      expectFailure("attribute " + std::to_string(static_cast<int>(attribute)),
                    ax.copyAttributeValue(element, attribute).error);
    }
    expectFailure("bounds for range",
                  ax.copyRangeAttributeValue(element, RangeAttribute::boundsForRange, base::Range{0, 0}).error);
    expectFailure("set", ax.setAttributeValue(element, Attribute::enhancedUserInterface, true));
    expectFailure("settable", ax.isAttributeSettable(element, Attribute::selectedText).error);
    expectFailure("press", ax.press(element));
  }
  expectFailure("pid of the system-wide element", ax.getPid(ax.systemWide()).error);
  std::_Exit(ok ? 0 : 1);
}

TEST(NoDesktop, EveryCallFailsWithAnErrorCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With a display, libatspi would find the bus through the root window.
  WithoutVariables without({"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"});
  EXPECT_EXIT(callEverythingWithoutADesktop(), testing::ExitedWithCode(0), "");
}

}  // namespace
