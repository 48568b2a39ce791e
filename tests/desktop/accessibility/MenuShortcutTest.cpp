// Menu shortcuts from AT-SPI key bindings, with Control as the Command key.

#include <gtest/gtest.h>

#include "platform/linux/accessibility/MenuShortcut.h"

namespace {

using linuxdesktop::kMenuModifierControl;
using linuxdesktop::kMenuModifierNoCommand;
using linuxdesktop::kMenuModifierOption;
using linuxdesktop::kMenuModifierShift;
using linuxdesktop::MenuShortcut;

struct Case {
  const char* binding;
  std::optional<MenuShortcut> expected;
};

const Case kCases[] = {
    // GTK: mnemonic;sequence;accelerator
    {";;<Primary>v", MenuShortcut{u"V", 0}},
    {"<Alt>p;<Alt>e:p;<Control>v", MenuShortcut{u"V", 0}},
    {"<Control>v", MenuShortcut{u"V", 0}},
    {";;<Primary><Shift>v", MenuShortcut{u"V", kMenuModifierShift}},
    {";;<Ctrl><Alt>v", MenuShortcut{u"V", kMenuModifierOption}},
    {";;<Super>v", MenuShortcut{u"V", kMenuModifierControl | kMenuModifierNoCommand}},
    {";;<Shift>v", MenuShortcut{u"V", kMenuModifierShift | kMenuModifierNoCommand}},
    {";;v", MenuShortcut{u"V", kMenuModifierNoCommand}},
    {";;<Primary>plus", MenuShortcut{u"+", 0}},
    {";;<Primary>odiaeresis", MenuShortcut{u"Ö", 0}},
    {";;<Primary>F5", MenuShortcut{std::nullopt, 0}},
    {"", std::nullopt},
    {";;", std::nullopt},
    {"<Alt>e;<Alt>e:p", std::nullopt},
    {";;<Primary>", std::nullopt},
    {";;<Hyperdrive>v", std::nullopt},
    {";;<Primary v", std::nullopt},
};

TEST(MenuShortcut, ReadsTheAcceleratorOfAKeyBinding) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.binding);
    std::optional<MenuShortcut> got = linuxdesktop::menuShortcut(c.binding);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->character, c.expected->character);
      EXPECT_EQ(got->modifiers, c.expected->modifiers);
    }
  }
}

}  // namespace
