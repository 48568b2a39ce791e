// A textarea in Chromium: its role, page id and classes, its value and the
// selection the page made (in UTF-16, as the page counts too), its window.

#include <gtest/gtest.h>

#include <memory>

#include "TestDesktop.h"
#include "support/ChromiumPage.h"

namespace {

using platform::Attribute;
using platform::RangeAttribute;

using platform::Element;
using base::Range;

class ChromiumTest : public axtest::AccessibilityTest {
 protected:
  static void SetUpTestSuite() { page = std::make_unique<testsupport::ChromiumPage>("textarea.html"); }
  static void TearDownTestSuite() { page.reset(); }

  // The textarea once the page is loaded and reported to AT-SPI.
  std::optional<Element> textarea() {
    platform::Element application = ax.application(page->pid());
    std::optional<Element> found;
    loop.runUntil(
        [&] {
          found = element(application, Attribute::focusedElement);
          return found && text(*found, Attribute::value) == u"Grüße 😀 from the page";
        },
        30.0);
    return found;
  }

  static std::unique_ptr<testsupport::ChromiumPage> page;
};

std::unique_ptr<testsupport::ChromiumPage> ChromiumTest::page;

TEST_F(ChromiumTest, TextareaIsATextAreaWithThePagesIdAndClasses) {
  auto field = textarea();
  ASSERT_TRUE(field) << "Chromium did not show the page";
  EXPECT_EQ(text(*field, Attribute::role), u"AXTextArea");
  EXPECT_EQ(read(*field, Attribute::subrole).error, platform::kAXErrorNoValue);
  EXPECT_EQ(text(*field, Attribute::identifier), u"notes");
  EXPECT_EQ(axtest::valueAs<platform::AXList>(read(*field, Attribute::classList)), (platform::AXList{u"editor", u"plain"}));
  platform::AXSettable settable = ax.isAttributeSettable(*field, Attribute::selectedText);
  EXPECT_EQ(settable.error, platform::kAXErrorSuccess);
  EXPECT_FALSE(settable.settable) << "Chromium gives its fields no EditableText";
}

TEST_F(ChromiumTest, ValueAndSelectionAreInUtf16CodeUnits) {
  auto field = textarea();
  ASSERT_TRUE(field) << "Chromium did not show the page";
  // The page selected the emoji with setSelectionRange(6, 8), in UTF-16 code
  // units. Chromium counts each selection end one short per character outside
  // the BMP before it, so this selection comes out collapsed, as (0, 0), while
  // its caret is right (character 7, after the emoji). Nothing explains such a
  // report for certain: the selection is refused rather than guessed.
  EXPECT_EQ(read(*field, Attribute::selectedTextRange).error, platform::kAXErrorFailure);
  EXPECT_EQ(read(*field, Attribute::selectedText).error, platform::kAXErrorFailure);
  EXPECT_EQ(
      axtest::valueAs<std::u16string>(ax.copyRangeAttributeValue(*field, RangeAttribute::stringForRange, Range{0, 5})),
      u"Grüße");
  auto bounds =
      axtest::valueAs<base::Rect>(ax.copyRangeAttributeValue(*field, RangeAttribute::boundsForRange, Range{6, 0}));
  ASSERT_TRUE(bounds);
  EXPECT_GT(bounds->size.height, 0);
}

TEST_F(ChromiumTest, TextareaIsTheSystemWideFocusAndLiesInTheBrowserWindow) {
  auto field = textarea();
  ASSERT_TRUE(field) << "Chromium did not show the page";
  EXPECT_EQ(axtest::frontmostPid(), page->pid());
  auto systemFocus = element(ax.systemWide(), Attribute::focusedElement);
  ASSERT_TRUE(systemFocus);
  EXPECT_TRUE(*systemFocus == *field);
  EXPECT_EQ(ax.getPid(*field).pid, page->pid());

  auto window = element(*field, Attribute::window);
  ASSERT_TRUE(window);
  EXPECT_EQ(text(*window, Attribute::role), u"AXWindow");
  auto origin = axtest::valueAs<base::Point>(read(*window, Attribute::position));
  auto size = axtest::valueAs<base::Size>(read(*window, Attribute::size));
  ASSERT_TRUE(origin && size);
  std::optional<axtest::ActiveWindow> x11 = axtest::activeWindow();
  ASSERT_TRUE(x11);
  // Unlike GTK, Chromium reports its window without the window manager's frame.
  EXPECT_EQ((base::Rect{*origin, *size}), x11->client);
}

}  // namespace
