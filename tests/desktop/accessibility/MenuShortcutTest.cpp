// Menu shortcuts from AT-SPI key bindings, with Control as the Command key,
// and Control with Shift too where the keys go to a terminal.

#include <gtest/gtest.h>

#include "platform/linux/accessibility/MenuShortcut.h"

namespace {

using linuxdesktop::KeyTarget;
using linuxdesktop::kMenuModifierControl;
using linuxdesktop::kMenuModifierNoCommand;
using linuxdesktop::kMenuModifierOption;
using linuxdesktop::kMenuModifierShift;
using linuxdesktop::MenuShortcut;

struct Read {
  MenuShortcut application;
  MenuShortcut terminal;
};

struct Case {
  const char* binding;
  std::optional<Read> expected;
};

constexpr std::int64_t kShift = kMenuModifierShift;
constexpr std::int64_t kOption = kMenuModifierOption;

const Case kCases[] = {
    // GTK: mnemonic;sequence;accelerator
    {";;<Primary>v", Read{{u"V", 0}, {u"V", 0}}},
    {"<Alt>p;<Alt>e:p;<Control>v", Read{{u"V", 0}, {u"V", 0}}},
    {"<Control>v", Read{{u"V", 0}, {u"V", 0}}},
    // A terminal's own chord: Command in a terminal, Command and Shift elsewhere.
    {";;<Shift><Control>v", Read{{u"V", kShift}, {u"V", 0}}},
    {";;<Primary><Shift>c", Read{{u"C", kShift}, {u"C", 0}}},
    {";;<Control><Shift><Alt>v", Read{{u"V", kShift | kOption}, {u"V", kOption}}},
    {";;<Control><Shift>F5", Read{{std::nullopt, kShift}, {std::nullopt, 0}}},
    {";;<Ctrl><Alt>v", Read{{u"V", kOption}, {u"V", kOption}}},
    {";;<Super>v", Read{{u"V", kMenuModifierControl | kMenuModifierNoCommand},
                        {u"V", kMenuModifierControl | kMenuModifierNoCommand}}},
    // Shift without Control is no command chord anywhere.
    {";;<Shift>v", Read{{u"V", kShift | kMenuModifierNoCommand}, {u"V", kShift | kMenuModifierNoCommand}}},
    {";;<Shift><Super>v", Read{{u"V", kShift | kMenuModifierControl | kMenuModifierNoCommand},
                               {u"V", kShift | kMenuModifierControl | kMenuModifierNoCommand}}},
    {";;v", Read{{u"V", kMenuModifierNoCommand}, {u"V", kMenuModifierNoCommand}}},
    {";;<Primary>plus", Read{{u"+", 0}, {u"+", 0}}},
    {";;<Primary>odiaeresis", Read{{u"Ö", 0}, {u"Ö", 0}}},
    {";;<Primary>F5", Read{{std::nullopt, 0}, {std::nullopt, 0}}},
    {"", std::nullopt},
    {";;", std::nullopt},
    {"<Alt>e;<Alt>e:p", std::nullopt},
    {";;<Primary>", std::nullopt},
    {";;<Hyperdrive>v", std::nullopt},
    {";;<Primary v", std::nullopt},
};

// Where the keys go is asked only when the answer depends on it: for every
// other accelerator both readings are the same.
TEST(MenuShortcut, ReadsTheAcceleratorOfAKeyBindingForWhereItsKeysGo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.binding);
    std::optional<linuxdesktop::Accelerator> accelerator = linuxdesktop::acceleratorOf(c.binding);
    ASSERT_EQ(accelerator.has_value(), c.expected.has_value());
    if (!accelerator) continue;
    MenuShortcut application = linuxdesktop::menuShortcut(*accelerator, KeyTarget::application);
    MenuShortcut terminal = linuxdesktop::menuShortcut(*accelerator, KeyTarget::terminal);
    EXPECT_EQ(application.character, c.expected->application.character);
    EXPECT_EQ(application.modifiers, c.expected->application.modifiers);
    EXPECT_EQ(terminal.character, c.expected->terminal.character);
    EXPECT_EQ(terminal.modifiers, c.expected->terminal.modifiers);
    EXPECT_EQ(linuxdesktop::dependsOnKeyTarget(*accelerator), application != terminal);
  }
}

}  // namespace
