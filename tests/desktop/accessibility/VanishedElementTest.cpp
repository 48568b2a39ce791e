// Elements whose object has gone away answer every operation with -25202:
// a closed window in a running application, and an application that exited.

#include <gtest/gtest.h>

#include <memory>

#include "MenuTerminalApp.h"
#include "TestDesktop.h"
#include "support/FieldsApp.h"

namespace {

using platform::Attribute;
using platform::RangeAttribute;

using platform::Element;
using platform::kAXErrorInvalidUIElement;

// Both tests fetch elements while their object is alive, make it go away, then run every operation
// on the old handles.
class VanishedElementTest : public axtest::AccessibilityTest {
 protected:
  // Every operation of the seam on element, with the code it gave.
  std::vector<std::pair<std::string, platform::AXError>> everyOperation(const Element& element) {
    std::vector<std::pair<std::string, platform::AXError>> codes;
    for (Attribute attribute :
         {Attribute::role, Attribute::subrole, Attribute::description, Attribute::value, Attribute::selectedText,
          Attribute::selectedTextRange, Attribute::children, Attribute::window, Attribute::position, Attribute::size,
          Attribute::enabled, Attribute::classList, Attribute::identifier, Attribute::menuItemKey,
          Attribute::focusedElement, Attribute::menuBar}) {
      // The label carries the enum's number, which is what a failure message shows to tell the
      // attributes apart.
      codes.emplace_back("attribute " + std::to_string(static_cast<int>(attribute)), read(element, attribute).error);
    }
    for (RangeAttribute attribute : {RangeAttribute::boundsForRange, RangeAttribute::stringForRange}) {
      // An empty range asks for no characters, so a failure can't be blamed on a range beyond the
      // text.
      codes.emplace_back("range attribute " + std::to_string(static_cast<int>(attribute)),
                         ax.copyRangeAttributeValue(element, attribute, base::Range{0, 0}).error);
    }
    codes.emplace_back("settable selected text", ax.isAttributeSettable(element, Attribute::selectedText).error);
    codes.emplace_back("settable value", ax.isAttributeSettable(element, Attribute::value).error);
    // On a live element this would really write, and the press below would really act, so pass
    // only elements that are expected to be gone.
    codes.emplace_back("set selected text", ax.setAttributeValue(element, Attribute::selectedText, u"x"));
    codes.emplace_back("press", ax.press(element));
    codes.emplace_back("pid", ax.getPid(element).error);
    return codes;
  }

  void expectAllVanished(const Element& element) {
    for (const auto& [operation, code] : everyOperation(element)) {
      // EXPECT lets the loop go on, so one run names each operation with a wrong code.
      EXPECT_EQ(code, kAXErrorInvalidUIElement) << operation;
    }
  }
};

TEST_F(VanishedElementTest, ElementsOfAClosedWindow) {
  axtest::MenuTerminalApp app;
  ASSERT_TRUE(app.ready());
  // The handles must be taken before closeWindow, as a closed window has no focused element to ask
  // for.
  auto terminal = focusedOf(app.pid());
  ASSERT_TRUE(terminal);
  auto window = element(*terminal, Attribute::window);
  ASSERT_TRUE(window);
  app.closeWindow();
  expectAllVanished(*terminal);
  expectAllVanished(*window);
  // An application that is alive but has no focus answers "no value", which must stay distinct
  // from the code for a vanished element.
  EXPECT_EQ(read(ax.application(app.pid()), Attribute::focusedElement).error, platform::kAXErrorNoValue)
      << "the application is still there, with nothing focused";
}

TEST_F(VanishedElementTest, ElementsOfAnApplicationThatExited) {
  // Held by pointer so that reset() can end the application in the middle of the test.
  auto app = std::make_unique<testsupport::FieldsApp>("textview");
  ASSERT_TRUE(app->ready());
  // Copied, because app is null by the time the last check needs the pid.
  pid_t pid = app->pid();
  auto field = focusedOf(pid);
  ASSERT_TRUE(field);
  auto window = element(*field, Attribute::window);
  ASSERT_TRUE(window);
  app.reset();
  expectAllVanished(*field);
  expectAllVanished(*window);
  // An application element made from the pid after the exit must fail just like the handles taken
  // before it.
  EXPECT_EQ(read(ax.application(pid), Attribute::role).error, kAXErrorInvalidUIElement);
}

}  // namespace
