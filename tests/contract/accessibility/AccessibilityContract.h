#pragma once
// What every accessibility backend answers about a focused text field of a
// running application: the focus, the field's value and selection in UTF-16
// code units, writing its selected text, a write it refuses, and attributes
// it does not have.
//
// Desk, the fixture type, gives a desktop with one application in front
// whose window holds a focused single-line text field:
//   bool ready();                              the desktop and the application are there
//   platform::Accessibility& ax();
//   base::Pid pid();                       the application's process
//   void set(const std::string& utf8);         the field's text, as the user would type it
//   void select(int start, int end);           [start, end) in characters
//   std::string shown();                       the text as the application itself has it
//   bool eventually(std::function<bool()>);    until it holds, or a few seconds went by

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/text/Text.h"
#include "platform/Accessibility.h"

namespace contract {

template <class T>
std::optional<T> valueAs(const platform::AXResult& result) {
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  const T* value = result.value->get<T>();
  return value != nullptr ? std::optional<T>(*value) : std::nullopt;
}

template <class Desk>
class AccessibilityContract : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(desk.ready()) << "no desktop with the fields application"; }

  platform::Accessibility& ax() { return desk.ax(); }

  platform::AXResult read(const platform::Element& element, platform::Attribute attribute) {
    return ax().copyAttributeValue(element, attribute);
  }
  std::optional<std::u16string> text(const platform::Element& element, platform::Attribute attribute) {
    return valueAs<std::u16string>(read(element, attribute));
  }
  std::optional<base::Range> selection(const platform::Element& field) {
    return valueAs<base::Range>(read(field, platform::Attribute::selectedTextRange));
  }
  // The application's focused element, once the backend knows it.
  std::optional<platform::Element> focused() {
    std::optional<platform::Element> field;
    desk.eventually([&] {
      field = valueAs<platform::Element>(read(ax().application(desk.pid()), platform::Attribute::focusedElement));
      return field.has_value();
    });
    return field;
  }

  Desk desk;
};

TYPED_TEST_SUITE_P(AccessibilityContract);

using platform::Attribute;

TYPED_TEST_P(AccessibilityContract, TheFocusedElementIsTheFieldOfTheApplicationInFront) {
  std::optional<platform::Element> field = this->focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(this->text(*field, Attribute::role), u"AXTextField");
  platform::AXPid owner = this->ax().getPid(*field);
  EXPECT_EQ(owner.error, platform::kAXErrorSuccess);
  EXPECT_EQ(owner.pid, this->desk.pid());
  // The system-wide focus is the front application's, and handles of one object compare equal.
  auto systemFocus = valueAs<platform::Element>(this->read(this->ax().systemWide(), Attribute::focusedElement));
  ASSERT_TRUE(systemFocus);
  EXPECT_TRUE(*systemFocus == *field);
  platform::Element application = this->ax().application(this->desk.pid());
  EXPECT_FALSE(application == *field);
  EXPECT_EQ(this->text(application, Attribute::role), u"AXApplication");
  EXPECT_EQ(this->ax().getPid(application).pid, this->desk.pid());

  auto window = valueAs<platform::Element>(this->read(*field, Attribute::window));
  ASSERT_TRUE(window);
  EXPECT_EQ(this->text(*window, Attribute::role), u"AXWindow");
  auto windowOrigin = valueAs<base::Point>(this->read(*window, Attribute::position));
  auto windowSize = valueAs<base::Size>(this->read(*window, Attribute::size));
  auto fieldOrigin = valueAs<base::Point>(this->read(*field, Attribute::position));
  ASSERT_TRUE(windowOrigin && windowSize && fieldOrigin);
  EXPECT_GE(fieldOrigin->x, windowOrigin->x);
  EXPECT_GE(fieldOrigin->y, windowOrigin->y);
  EXPECT_LT(fieldOrigin->x, windowOrigin->x + windowSize->width);
  EXPECT_LT(fieldOrigin->y, windowOrigin->y + windowSize->height);
}

TYPED_TEST_P(AccessibilityContract, ValueAndSelectionAreReadInCodeUnits) {
  std::optional<platform::Element> field = this->focused();
  ASSERT_TRUE(field);
  this->desk.set("hello world");
  this->desk.select(6, 11);
  EXPECT_EQ(this->text(*field, Attribute::value), u"hello world");
  EXPECT_EQ(this->selection(*field), (base::Range{6, 5}));
  EXPECT_EQ(this->text(*field, Attribute::selectedText), u"world");

  this->desk.select(4, 4);
  EXPECT_EQ(this->selection(*field), (base::Range{4, 0})) << "the caret is an empty range";
  EXPECT_EQ(this->text(*field, Attribute::selectedText), u"");

  // An emoji is one character and two code units.
  this->desk.set("a\xF0\x9F\x98\x80" "b");
  this->desk.select(2, 3);
  EXPECT_EQ(this->text(*field, Attribute::value), u"a\U0001F600b");
  EXPECT_EQ(this->selection(*field), (base::Range{3, 1}));
  EXPECT_EQ(this->text(*field, Attribute::selectedText), u"b");
  auto shown = valueAs<std::u16string>(
      this->ax().copyRangeAttributeValue(*field, platform::RangeAttribute::stringForRange, {1, 2}));
  EXPECT_EQ(shown, u"\U0001F600");
}

TYPED_TEST_P(AccessibilityContract, WritingTheSelectedTextReplacesTheSelection) {
  std::optional<platform::Element> field = this->focused();
  ASSERT_TRUE(field);
  this->desk.set("hello world");
  this->desk.select(6, 11);
  platform::AXSettable settable = this->ax().isAttributeSettable(*field, Attribute::selectedText);
  EXPECT_EQ(settable.error, platform::kAXErrorSuccess);
  EXPECT_TRUE(settable.settable);
  EXPECT_EQ(this->ax().setAttributeValue(*field, Attribute::selectedText, u"th\u00E9re"), platform::kAXErrorSuccess);
  EXPECT_EQ(this->desk.shown(), "hello th\xC3\xA9re");
  EXPECT_EQ(this->text(*field, Attribute::value), u"hello th\u00E9re");
  EXPECT_EQ(this->selection(*field), (base::Range{11, 0})) << "the caret follows the text";
}

TYPED_TEST_P(AccessibilityContract, AWriteTheFieldRefusesChangesNothing) {
  std::optional<platform::Element> field = this->focused();
  ASSERT_TRUE(field);
  this->desk.set("kept");
  platform::AXSettable settable = this->ax().isAttributeSettable(*field, Attribute::value);
  EXPECT_EQ(settable.error, platform::kAXErrorSuccess) << "the value is there, only not to be written";
  EXPECT_FALSE(settable.settable);
  EXPECT_EQ(this->ax().setAttributeValue(*field, Attribute::value, u"lost"), platform::kAXErrorFailure);
  // The selected text takes only text.
  EXPECT_EQ(this->ax().setAttributeValue(*field, Attribute::selectedText, true), platform::kAXErrorFailure);
  EXPECT_EQ(this->desk.shown(), "kept");
  EXPECT_EQ(this->text(*field, Attribute::value), u"kept");
}

TYPED_TEST_P(AccessibilityContract, AnAttributeTheFieldDoesNotHaveIsMissing) {
  std::optional<platform::Element> field = this->focused();
  ASSERT_TRUE(field);
  // A plain field has neither a subrole nor a description: no value.
  EXPECT_EQ(this->read(*field, Attribute::subrole).error, platform::kAXErrorNoValue);
  EXPECT_EQ(this->read(*field, Attribute::description).error, platform::kAXErrorNoValue);
  // Nor a page's identifier or classes, nor a menu bar, which only an application has: unsupported.
  for (Attribute attribute : {Attribute::identifier, Attribute::classList, Attribute::menuBar}) {
    SCOPED_TRACE(static_cast<int>(attribute));
    platform::AXResult result = this->read(*field, attribute);
    EXPECT_EQ(result.error, platform::kAXErrorAttributeUnsupported);
    EXPECT_FALSE(result.value);
  }
  EXPECT_EQ(this->ax().isAttributeSettable(*field, Attribute::menuBar).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(this->ax().setAttributeValue(*field, Attribute::menuBar, u"x"), platform::kAXErrorAttributeUnsupported);
}

REGISTER_TYPED_TEST_SUITE_P(AccessibilityContract, TheFocusedElementIsTheFieldOfTheApplicationInFront,
                            ValueAndSelectionAreReadInCodeUnits, WritingTheSelectedTextReplacesTheSelection,
                            AWriteTheFieldRefusesChangesNothing, AnAttributeTheFieldDoesNotHaveIsMissing);

}  // namespace contract
