// Elements whose object has gone away answer every operation with -25202:
// a closed window in a running application, and an application that exited.

#include <gtest/gtest.h>

#include <memory>

#include "MenuTerminalApp.h"
#include "TestDesktop.h"
#include "support/FieldsApp.h"

namespace {

using platform::Element;
using platform::kAXErrorInvalidUIElement;

class VanishedElementTest : public axtest::AccessibilityTest {
 protected:
  // Every operation of the seam on element, with the code it gave.
  std::vector<std::pair<std::string, platform::AXError>> everyOperation(const Element& element) {
    std::vector<std::pair<std::string, platform::AXError>> codes;
    for (const char* attribute :
         {"AXRole", "AXSubrole", "AXDescription", "AXValue", "AXSelectedText", "AXSelectedTextRange", "AXChildren",
          "AXWindow", "AXPosition", "AXSize", "AXEnabled", "AXDOMClassList", "AXIdentifier", "AXMenuItemCmdChar",
          "AXFocusedUIElement", "AXNoSuchAttribute"}) {
      codes.emplace_back(attribute, read(element, attribute).error);
    }
    for (const char* attribute : {"AXBoundsForRange", "AXStringForRange"}) {
      codes.emplace_back(attribute,
                         ax.copyParameterizedAttributeValue(element, attribute, platform::Range{0, 0}).error);
    }
    codes.emplace_back("settable AXSelectedText", ax.isAttributeSettable(element, "AXSelectedText").error);
    codes.emplace_back("settable AXValue", ax.isAttributeSettable(element, "AXValue").error);
    codes.emplace_back("set AXSelectedText", ax.setAttributeValue(element, "AXSelectedText", u"x"));
    codes.emplace_back("AXPress", ax.performAction(element, "AXPress"));
    codes.emplace_back("pid", ax.getPid(element).error);
    return codes;
  }

  void expectAllVanished(const Element& element) {
    for (const auto& [operation, code] : everyOperation(element)) {
      EXPECT_EQ(code, kAXErrorInvalidUIElement) << operation;
    }
  }
};

TEST_F(VanishedElementTest, ElementsOfAClosedWindow) {
  axtest::MenuTerminalApp app;
  ASSERT_TRUE(app.ready());
  auto terminal = focusedOf(app.pid());
  ASSERT_TRUE(terminal);
  auto window = element(*terminal, "AXWindow");
  ASSERT_TRUE(window);
  app.closeWindow();
  expectAllVanished(*terminal);
  expectAllVanished(*window);
  EXPECT_EQ(read(ax.application(app.pid()), "AXFocusedUIElement").error, platform::kAXErrorNoValue)
      << "the application is still there, with nothing focused";
}

TEST_F(VanishedElementTest, ElementsOfAnApplicationThatExited) {
  auto app = std::make_unique<testsupport::FieldsApp>("textview");
  ASSERT_TRUE(app->ready());
  pid_t pid = app->pid();
  auto field = focusedOf(pid);
  ASSERT_TRUE(field);
  auto window = element(*field, "AXWindow");
  ASSERT_TRUE(window);
  app.reset();
  expectAllVanished(*field);
  expectAllVanished(*window);
  EXPECT_EQ(read(ax.application(pid), "AXRole").error, kAXErrorInvalidUIElement);
}

}  // namespace
