// The GTK fields app: the focused field, its role, value and selection in
// UTF-16, writing the selected text, its window and its place on screen.

#include <gtest/gtest.h>

#include "TestDesktop.h"
#include "base/text/Text.h"
#include "support/FieldsApp.h"

namespace {

using platform::Attribute;
using platform::RangeAttribute;

using platform::Element;
using base::Range;
using base::Rect;

class GtkFieldsTest : public axtest::AccessibilityTest {
 protected:
  // The base class is set up first. A fatal assertion in SetUp makes GoogleTest skip the test
  // body, so the tests can take a running app for granted.
  void SetUp() override {
    AccessibilityTest::SetUp();
    ASSERT_TRUE(app.ready()) << "the fields app did not start";
  }
  // Asks for the focus anew at each call, so a test must call it again after app.focus() to get
  // the newly focused field.
  std::optional<Element> focused() { return focusedOf(app.pid()); }
  std::optional<Range> selection(const Element& field) {
    return axtest::valueAs<Range>(read(field, Attribute::selectedTextRange));
  }
  // Empty when the call fails. Tests that care which error it was call copyRangeAttributeValue
  // themselves.
  std::optional<Rect> bounds(const Element& field, Range range) {
    return axtest::valueAs<Rect>(ax.copyRangeAttributeValue(field, RangeAttribute::boundsForRange, range));
  }

  // GoogleTest builds a new fixture for each test, so every test has its own app process and no
  // text, selection or focus carries over from another.
  testsupport::FieldsApp app{"entry"};
};

TEST_F(GtkFieldsTest, FocusedEntryIsATextFieldWithItsValueAndSelection) {
  app.set("entry", "hello world");
  // The app takes a start and an end, while the attribute gives a start and a length: 6 to 11 is
  // read back as {6, 5}.
  app.select("entry", 6, 11);
  auto field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(text(*field, Attribute::role), u"AXTextField");
  // No value means that the field has the attribute but nothing to put in it. The page id and
  // classes below are unsupported instead, and callers can tell the two apart.
  EXPECT_EQ(read(*field, Attribute::subrole).error, platform::kAXErrorNoValue);
  EXPECT_EQ(read(*field, Attribute::description).error, platform::kAXErrorNoValue);
  EXPECT_EQ(text(*field, Attribute::value), u"hello world");
  EXPECT_EQ(selection(*field), (Range{6, 5}));
  EXPECT_EQ(text(*field, Attribute::selectedText), u"world");
  // GTK gives no page id or classes.
  EXPECT_EQ(read(*field, Attribute::identifier).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(read(*field, Attribute::classList).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(axtest::valueAs<bool>(read(*field, Attribute::enabled)), true);
  EXPECT_EQ(ax.getPid(*field).pid, app.pid());

  // The handle obtained before the change is used again: it names the object and reads its present
  // state, not a copy of the earlier one.
  app.select("entry", 4, 4);
  EXPECT_EQ(selection(*field), (Range{4, 0})) << "the caret is an empty range";
  EXPECT_EQ(text(*field, Attribute::selectedText), u"");
}

TEST_F(GtkFieldsTest, SystemWideFocusIsTheFrontmostApplicationsAndHandlesCompareByObject) {
  auto field = focused();
  ASSERT_TRUE(field);
  auto systemFocus = element(ax.systemWide(), Attribute::focusedElement);
  ASSERT_TRUE(systemFocus);
  EXPECT_TRUE(*systemFocus == *field);

  app.focus("password");
  auto password = focused();
  ASSERT_TRUE(password);
  // The old handle still stands for the entry after the focus has moved on, so it must differ from
  // the new one.
  EXPECT_FALSE(*password == *field);
  EXPECT_TRUE(*element(ax.systemWide(), Attribute::focusedElement) == *password);
}

TEST_F(GtkFieldsTest, EachKindOfFieldHasItsRole) {
  struct Case {
    const char* field;
    std::u16string role;
    // Empty when the field has no subrole, since text() gives an empty optional for a read without
    // a value.
    std::optional<std::u16string> subrole;
  };
  for (const Case& c :
       {Case{"entry", u"AXTextField", std::nullopt}, Case{"password", u"AXTextField", u"AXSecureTextField"},
        Case{"textview", u"AXTextArea", std::nullopt}}) {
    SCOPED_TRACE(c.field);
    app.focus(c.field);
    auto field = focused();
    ASSERT_TRUE(field);
    EXPECT_EQ(text(*field, Attribute::role), c.role);
    EXPECT_EQ(text(*field, Attribute::subrole), c.subrole);
  }
}

TEST_F(GtkFieldsTest, ValuesAndRangesAreInUtf16CodeUnits) {
  struct Case {
    const char* field;
    const char* utf8;
    int selectFrom, selectTo;  // characters, as the app counts them
    // Start and length in UTF-16 code units. In the first case characters 1 to 4 are an emoji, b
    // and an emoji: one unit precedes them and they take 2 + 1 + 2, so the range is {1, 5}.
    Range units;
    std::u16string selected;
  };
  const Case cases[] = {
      {"entry", "a😀b😀c", 1, 4, {1, 5}, u"😀b😀"},
      {"entry", "Grüße 😀 日本語", 6, 7, {6, 2}, u"😀"},
      {"entry", "𝄞𝄞x", 2, 2, {4, 0}, u""},
      {"textview", "line 😀\nnext 𝄞 line", 7, 13, {8, 7}, u"next 𝄞"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    app.focus(c.field);
    app.set(c.field, c.utf8);
    app.select(c.field, c.selectFrom, c.selectTo);
    auto field = focused();
    ASSERT_TRUE(field);
    EXPECT_EQ(text(*field, Attribute::value), base::fromUtf8(c.utf8));
    EXPECT_EQ(selection(*field), c.units);
    EXPECT_EQ(text(*field, Attribute::selectedText), c.selected);
    // The range read as the selection must also fetch the selected text, so both attributes have
    // to count in the same units.
    EXPECT_EQ(axtest::valueAs<std::u16string>(ax.copyRangeAttributeValue(*field, RangeAttribute::stringForRange, c.units)),
              c.selected);
  }
}

// The text is four code units long: a at 0, the emoji at 1 and 2, b at 3. An empty range at 4, the
// very end, is still valid, while {2, 3} would end at 5 and is refused whole rather than
// shortened.
TEST_F(GtkFieldsTest, StringForRangeCutsAtCodeUnitsAndRefusesRangesPastTheText) {
  app.set("entry", "a😀b");
  auto field = focused();
  ASSERT_TRUE(field);
  auto string = [&](Range range) { return ax.copyRangeAttributeValue(*field, RangeAttribute::stringForRange, range); };
  EXPECT_EQ(axtest::valueAs<std::u16string>(string({0, 4})), u"a😀b");
  EXPECT_EQ(axtest::valueAs<std::u16string>(string({3, 1})), u"b");
  EXPECT_EQ(axtest::valueAs<std::u16string>(string({4, 0})), u"");
  EXPECT_EQ(string({2, 3}).error, platform::kAXErrorFailure);
  EXPECT_EQ(string({-1, 1}).error, platform::kAXErrorFailure);
}

TEST_F(GtkFieldsTest, SettingSelectedTextReplacesTheSelectionAndTheAppHasIt) {
  struct Case {
    const char* field;
    const char* before;
    int selectFrom, selectTo;
    std::u16string inserted;
    const char* after;
    // An empty range at the selection's start plus the inserted length in code units. In the first
    // case the emoji takes 2 and " there" 6, so the caret goes from 6 to 14.
    Range caret;
  };
  const Case cases[] = {
      {"entry", "hello world", 6, 11, u"😀 there", "hello 😀 there", {14, 0}},
      {"entry", "hello", 5, 5, u", Grüße", "hello, Grüße", {12, 0}},
      {"textview", "one\ntwo", 0, 3, u"𝄞 1", "𝄞 1\ntwo", {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    app.focus(c.field);
    app.set(c.field, c.before);
    app.select(c.field, c.selectFrom, c.selectTo);
    auto field = focused();
    ASSERT_TRUE(field);
    platform::AXSettable settable = ax.isAttributeSettable(*field, Attribute::selectedText);
    EXPECT_EQ(settable.error, platform::kAXErrorSuccess);
    EXPECT_TRUE(settable.settable);
    EXPECT_EQ(ax.setAttributeValue(*field, Attribute::selectedText, c.inserted), platform::kAXErrorSuccess);
    // Asks the app itself over its own channel, so a write that only the accessibility side
    // believed in would fail here.
    EXPECT_EQ(app.get(c.field), c.after);
    EXPECT_EQ(selection(*field), c.caret) << "the caret follows the inserted text";
  }
}

// Three refusals are told apart: an attribute that can be read but not set, a value of the wrong
// type for one that can be set, and an attribute the element does not have. The last check shows
// that no refused write reached the entry.
TEST_F(GtkFieldsTest, OnlyTheSelectedTextOfATextCanBeSet) {
  auto field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(ax.isAttributeSettable(*field, Attribute::value).settable, false);
  EXPECT_EQ(ax.setAttributeValue(*field, Attribute::value, u"x"), platform::kAXErrorFailure);
  EXPECT_EQ(ax.setAttributeValue(*field, Attribute::selectedText, true), platform::kAXErrorFailure);
  auto window = element(*field, Attribute::window);
  ASSERT_TRUE(window);
  EXPECT_EQ(ax.isAttributeSettable(*window, Attribute::selectedText).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(ax.isAttributeSettable(*field, Attribute::menuBar).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(app.get("entry"), "");
}

TEST_F(GtkFieldsTest, WindowIsTheFrameAroundTheFieldInScreenCoordinates) {
  auto field = focused();
  ASSERT_TRUE(field);
  auto window = element(*field, Attribute::window);
  ASSERT_TRUE(window);
  EXPECT_EQ(text(*window, Attribute::role), u"AXWindow");
  EXPECT_TRUE(*element(*window, Attribute::window) == *window) << "a window is its own window";
  auto origin = axtest::valueAs<base::Point>(read(*window, Attribute::position));
  auto size = axtest::valueAs<base::Size>(read(*window, Attribute::size));
  ASSERT_TRUE(origin && size);
  std::optional<axtest::ActiveWindow> x11 = axtest::activeWindow();
  ASSERT_TRUE(x11);
  // GTK reports its window with the window manager's frame.
  EXPECT_EQ((Rect{*origin, *size}), x11->framed);

  // The field is held against the client area, not the frame, because the title bar and borders
  // lie outside the space where GTK places its widgets.
  auto fieldOrigin = axtest::valueAs<base::Point>(read(*field, Attribute::position));
  auto fieldSize = axtest::valueAs<base::Size>(read(*field, Attribute::size));
  ASSERT_TRUE(fieldOrigin && fieldSize);
  EXPECT_GE(fieldOrigin->x, x11->client.origin.x);
  EXPECT_GE(fieldOrigin->y, x11->client.origin.y);
  EXPECT_LE(fieldOrigin->x + fieldSize->width, x11->client.origin.x + x11->client.size.width);
  EXPECT_GT(fieldSize->height, 0);

  auto children = axtest::valueAs<platform::AXList>(read(*window, Attribute::children));
  ASSERT_TRUE(children);
  EXPECT_EQ(children->size(), 1u) << "the box that holds the fields";
}

// In code units the emojis are at 0 and 2, a is at 4, b at 5 and the text ends at 6. Exact widths
// depend on the font, so the test checks only the left to right order and that the boxes are not
// empty.
TEST_F(GtkFieldsTest, BoundsForRangeFollowTheCharactersOnScreen) {
  app.set("entry", "😀😀ab");
  auto field = focused();
  ASSERT_TRUE(field);
  auto fieldOrigin = axtest::valueAs<base::Point>(read(*field, Attribute::position));
  ASSERT_TRUE(fieldOrigin);
  auto first = bounds(*field, {0, 2});
  auto second = bounds(*field, {2, 2});
  auto a = bounds(*field, {4, 1});
  ASSERT_TRUE(first && second && a);
  EXPECT_GE(first->origin.x, fieldOrigin->x);
  EXPECT_GT(first->size.width, 0);
  EXPECT_GT(first->size.height, 0);
  EXPECT_GE(second->origin.x, first->origin.x + first->size.width);
  EXPECT_GE(a->origin.x, second->origin.x + second->size.width);
  // {2, 1} covers only the first unit of the second emoji, yet gives the same box as {2, 2}.
  EXPECT_EQ(bounds(*field, {2, 1}), second) << "half a surrogate pair takes in its character";

  // An empty range gives the caret: a line high, no wider than a character.
  auto caret = bounds(*field, {4, 0});
  ASSERT_TRUE(caret);
  EXPECT_EQ(caret->origin.x, a->origin.x);
  EXPECT_GT(caret->size.height, 0);
  // 6 is the position after b, where no character has a box of its own, and the caret must still
  // be found there. One further, at 7, is past the text and fails.
  auto end = bounds(*field, {6, 0});
  ASSERT_TRUE(end) << "the caret after the last character";
  EXPECT_GE(end->origin.x, a->origin.x + a->size.width);
  EXPECT_GT(end->size.height, 0);
  EXPECT_EQ(ax.copyRangeAttributeValue(*field, RangeAttribute::boundsForRange, Range{7, 0}).error,
            platform::kAXErrorFailure);
}

TEST_F(GtkFieldsTest, ApplicationHasNoMenuBarAndOnlyItKnowsTheFocus) {
  platform::Element application = ax.application(app.pid());
  EXPECT_EQ(text(application, Attribute::role), u"AXApplication");
  // An application has the menu bar attribute even when it has no menu bar, hence no value here
  // and unsupported for the field below.
  EXPECT_EQ(read(application, Attribute::menuBar).error, platform::kAXErrorNoValue);
  auto field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(read(*field, Attribute::focusedElement).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(read(*field, Attribute::menuBar).error, platform::kAXErrorAttributeUnsupported);
  EXPECT_EQ(read(ax.application(999999), Attribute::focusedElement).error, platform::kAXErrorInvalidUIElement)
      << "no application of that process is on the bus";
}

}  // namespace
