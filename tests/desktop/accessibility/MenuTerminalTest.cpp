// The GTK menu bar app: the terminal's role, the menu items with their
// shortcuts, and pressing the Paste item the way paste dispatch looks for it,
// with the focus in the terminal or in an entry beside it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MenuTerminalApp.h"
#include "TestDesktop.h"

namespace {

using platform::Attribute;

using platform::Element;

class MenuTerminalTest : public axtest::AccessibilityTest {
 protected:
  void SetUp() override {
    AccessibilityTest::SetUp();
    ASSERT_TRUE(app.ready()) << "the menu and terminal app did not start";
  }

  std::vector<Element> children(const Element& of) {
    std::vector<Element> elements;
    for (const platform::AXValue& child :
         axtest::valueAs<platform::AXList>(read(of, Attribute::children)).value_or(platform::AXList{})) {
      if (const Element* element = child.get<Element>()) elements.push_back(*element);
    }
    return elements;
  }

  // Depth first from the menu bar, at most four levels down: the first
  // enabled menu item whose shortcut is Command and V.
  std::optional<Element> findPaste(const Element& element, int depth) {
    if (depth > 4) return std::nullopt;
    if (text(element, Attribute::role) == u"AXMenuItem" && text(element, Attribute::menuItemKey) == u"V" &&
        axtest::valueAs<std::int64_t>(read(element, Attribute::menuItemModifiers)) == 0 &&
        axtest::valueAs<bool>(read(element, Attribute::enabled)) == true) {
      return element;
    }
    for (const Element& child : children(element)) {
      if (auto found = findPaste(child, depth + 1)) return found;
    }
    return std::nullopt;
  }

  axtest::MenuTerminalApp app;
};

TEST_F(MenuTerminalTest, TerminalIsATerminalTextAreaThatTakesNoWrites) {
  auto terminal = focusedOf(app.pid());
  ASSERT_TRUE(terminal);
  EXPECT_EQ(text(*terminal, Attribute::role), u"AXTextArea");
  EXPECT_EQ(text(*terminal, Attribute::subrole), u"AXTerminalTextArea");
  EXPECT_EQ(text(*terminal, Attribute::description), u"Terminal input");
  platform::AXSettable settable = ax.isAttributeSettable(*terminal, Attribute::selectedText);
  EXPECT_EQ(settable.error, platform::kAXErrorSuccess);
  EXPECT_FALSE(settable.settable) << "VTE has no EditableText";
  EXPECT_EQ(ax.setAttributeValue(*terminal, Attribute::selectedText, u"x"), platform::kAXErrorAttributeUnsupported);
}

// Control is the command key, and Control with Shift too while the keys go
// to the terminal.
TEST_F(MenuTerminalTest, MenuItemsCarryTheirShortcutsInTheCommandChordOfWhereTheKeysGo) {
  auto menuBar = element(ax.application(app.pid()), Attribute::menuBar);
  ASSERT_TRUE(menuBar);
  EXPECT_EQ(text(*menuBar, Attribute::role), u"AXMenuBar");
  std::vector<Element> menus = children(*menuBar);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(text(menus[0], Attribute::role), u"AXMenu");
  std::vector<Element> items = children(menus[0]);

  struct Expected {
    std::u16string role;
    std::optional<std::u16string> character;
    std::optional<std::int64_t> modifiers;
    bool enabled;
  };
  const struct {
    const char* focus;
    std::int64_t terminalChord;  // the modifiers of Shift+Control+V
  } cases[] = {{"terminal", 0}, {"entry", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    ASSERT_TRUE(app.focus(c.focus));
    const std::vector<Expected> expected{
        {u"AXMenuItem", u"C", 0, true},                      // Copy
        {u"AXMenuItem", std::nullopt, std::nullopt, false},  // Cut, disabled: GTK gives it no action
        {u"AXMenuItem", u"V", 2, true},                      // Paste Special, with Alt
        {u"AXMenuItem", u"V", c.terminalChord, true},        // Paste in Terminal
        {u"AXMenuItem", u"V", 0, true},                      // Paste
        {u"AXMenu", std::nullopt, std::nullopt, true},       // Recent
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(text(items[i], Attribute::role), expected[i].role);
      EXPECT_EQ(text(items[i], Attribute::menuItemKey), expected[i].character);
      EXPECT_EQ(axtest::valueAs<std::int64_t>(read(items[i], Attribute::menuItemModifiers)), expected[i].modifiers);
      EXPECT_EQ(axtest::valueAs<bool>(read(items[i], Attribute::enabled)), expected[i].enabled);
      if (!expected[i].character) {
        EXPECT_EQ(read(items[i], Attribute::menuItemKey).error, platform::kAXErrorNoValue);
      }
    }
  }
  EXPECT_EQ(read(*menuBar, Attribute::menuItemKey).error, platform::kAXErrorAttributeUnsupported)
      << "a menu bar has no action";
}

TEST_F(MenuTerminalTest, PressingThePasteItemActivatesTheFirstForWhereTheKeysGo) {
  auto menuBar = element(ax.application(app.pid()), Attribute::menuBar);
  ASSERT_TRUE(menuBar);
  const struct {
    const char* focus;
    const char* pressed;
  } cases[] = {{"terminal", "Paste in Terminal"}, {"entry", "Paste"}};
  std::map<std::string, int> activations{{"Paste Special", 0}, {"Paste in Terminal", 0}, {"Paste", 0}, {"Paste Again", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    ASSERT_TRUE(app.focus(c.focus));
    std::optional<Element> paste = findPaste(*menuBar, 0);
    ASSERT_TRUE(paste);
    EXPECT_EQ(ax.press(*paste), platform::kAXErrorSuccess);
    ++activations[c.pressed];
    for (const auto& [item, count] : activations) EXPECT_EQ(app.activations(item), count) << item;
  }
}

}  // namespace
