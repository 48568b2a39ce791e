// An application's manual accessibility and enhanced user interface switches are
// the desktop's accessibility switch (org.a11y.Status IsEnabled): they read
// it, and setting them to true switches it on.

#include <gtest/gtest.h>

#include "TestDesktop.h"
#include "support/FieldsApp.h"
#include "support/Subprocess.h"

namespace {

using platform::Attribute;

// Runs gdbus as a separate process, so the switch is checked without going through the code under
// test. The method name and its arguments follow -m, and the first line printed is the answer. A
// call that prints nothing gives an empty string, which matches neither "(<true>,)" nor
// "(<false>,)".
std::string gdbusStatus(const std::vector<std::string>& call) {
  std::vector<std::string> argv{"/usr/bin/gdbus", "call", "--session",     "-d",
                                "org.a11y.Bus",   "-o",   "/org/a11y/bus", "-m"};
  argv.insert(argv.end(), call.begin(), call.end());
  testsupport::Subprocess gdbus(argv);
  std::vector<std::string> lines = gdbus.readAll();
  return lines.empty() ? "" : lines.front();
}

std::string isEnabled() { return gdbusStatus({"org.freedesktop.DBus.Properties.Get", "org.a11y.Status", "IsEnabled"}); }

void setIsEnabled(bool on) {
  // Properties.Set takes a variant, hence the angle brackets around the boolean.
  gdbusStatus({"org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", on ? "<true>" : "<false>"});
}

class AccessibilitySwitchTest : public axtest::AccessibilityTest {
 protected:
  // Runs after a failed assertion too, so a test that stops while the switch is off does not leave
  // it off for the next one.
  void TearDown() override { setIsEnabled(true); }  // the test desktop runs with it on
};

TEST_F(AccessibilitySwitchTest, ApplicationSwitchesReadAndTurnOnTheDesktopSwitch) {
  // Starting from off means that the true read later can only come from the set call in this test.
  setIsEnabled(false);
  ASSERT_EQ(isEnabled(), "(<false>,)");
  // Any process: the switch is the desktop's, whether the application is on the bus or not.
  platform::Element application = ax.application(getpid());
  // A failed read gives an empty optional, which does not equal false, so this also checks that
  // the read succeeded.
  EXPECT_EQ(axtest::valueAs<bool>(read(application, Attribute::manualAccessibility)), false);
  EXPECT_EQ(axtest::valueAs<bool>(read(application, Attribute::enhancedUserInterface)), false);
  for (Attribute attribute : {Attribute::manualAccessibility, Attribute::enhancedUserInterface}) {
    platform::AXSettable settable = ax.isAttributeSettable(application, attribute);
    EXPECT_EQ(settable.error, platform::kAXErrorSuccess);
    EXPECT_TRUE(settable.settable);
  }

  EXPECT_EQ(ax.setAttributeValue(application, Attribute::enhancedUserInterface, true), platform::kAXErrorSuccess);
  EXPECT_EQ(isEnabled(), "(<true>,)");
  EXPECT_EQ(axtest::valueAs<bool>(read(application, Attribute::manualAccessibility)), true);

  EXPECT_EQ(ax.setAttributeValue(application, Attribute::manualAccessibility, false), platform::kAXErrorFailure)
      << "switching it off would take the tree from every assistive technology";
  // A value of the wrong type is refused with the same error as false, and the switch must still
  // be on after both.
  EXPECT_EQ(ax.setAttributeValue(application, Attribute::manualAccessibility, u"yes"), platform::kAXErrorFailure);
  EXPECT_EQ(isEnabled(), "(<true>,)");
}

TEST_F(AccessibilitySwitchTest, OnlyApplicationsHaveTheSwitch) {
  testsupport::FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto field = focusedOf(app.pid());
  ASSERT_TRUE(field);
  // Neither a field nor the system-wide element has the attribute, so even true, which an
  // application accepts, is unsupported here rather than a failure.
  for (const platform::Element& element : {*field, ax.systemWide()}) {
    EXPECT_EQ(read(element, Attribute::manualAccessibility).error, platform::kAXErrorAttributeUnsupported);
    EXPECT_EQ(ax.setAttributeValue(element, Attribute::manualAccessibility, true), platform::kAXErrorAttributeUnsupported);
  }
}

}  // namespace
