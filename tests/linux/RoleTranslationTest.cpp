// AT-SPI roles and states in the seam's role vocabulary.

#include <gtest/gtest.h>

#include "platform/linux/accessibility/RoleTranslation.h"

namespace {

using linuxdesktop::AXRoles;
using linuxdesktop::RoleStates;

// Checks translateRole against a table: a row gives an AT-SPI role, the states set on it, and the
// role and subrole expected back. The one test calls the translator once per row and carries
// nothing from row to row, so their order is free. States matter where a role appears in several
// rows: ATSPI_ROLE_TEXT becomes AXTextField when single-line and AXTextArea otherwise.
struct Case {
  AtspiRole role;
  RoleStates states;
  AXRoles expected;
};

constexpr RoleStates kPlain{};
constexpr RoleStates kSingleLine{.singleLine = true};
constexpr RoleStates kMultiLine{.multiLine = true};
constexpr RoleStates kEditable{.editable = true};

// The kPlain rows pin what a role becomes without a line state: TEXT is an area, ENTRY a field.
// Being editable turns a SECTION from AXGroup into AXTextArea but leaves a PUSH_BUTTON an
// AXButton.
const Case kCases[] = {
    {ATSPI_ROLE_TEXT, {.singleLine = true, .editable = true}, {u"AXTextField", std::nullopt}},  // GtkEntry
    {ATSPI_ROLE_TEXT, {.multiLine = true, .editable = true}, {u"AXTextArea", std::nullopt}},    // GtkTextView
    {ATSPI_ROLE_TEXT, kPlain, {u"AXTextArea", std::nullopt}},
    {ATSPI_ROLE_ENTRY, kSingleLine, {u"AXTextField", std::nullopt}},  // Chromium input
    {ATSPI_ROLE_ENTRY, kMultiLine, {u"AXTextArea", std::nullopt}},    // Chromium textarea
    {ATSPI_ROLE_ENTRY, kPlain, {u"AXTextField", std::nullopt}},
    {ATSPI_ROLE_PASSWORD_TEXT, kSingleLine, {u"AXTextField", u"AXSecureTextField"}},
    {ATSPI_ROLE_TERMINAL, kPlain, {u"AXTextArea", u"AXTerminalTextArea"}},
    {ATSPI_ROLE_SECTION, kEditable, {u"AXTextArea", std::nullopt}},  // contenteditable
    {ATSPI_ROLE_SECTION, kPlain, {u"AXGroup", std::nullopt}},
    {ATSPI_ROLE_DOCUMENT_WEB, kPlain, {u"AXWebArea", std::nullopt}},
    {ATSPI_ROLE_APPLICATION, kPlain, {u"AXApplication", std::nullopt}},
    {ATSPI_ROLE_FRAME, kPlain, {u"AXWindow", std::nullopt}},
    {ATSPI_ROLE_DIALOG, kPlain, {u"AXWindow", std::nullopt}},
    {ATSPI_ROLE_MENU_BAR, kPlain, {u"AXMenuBar", std::nullopt}},
    {ATSPI_ROLE_MENU, kPlain, {u"AXMenu", std::nullopt}},
    {ATSPI_ROLE_MENU_ITEM, kPlain, {u"AXMenuItem", std::nullopt}},
    {ATSPI_ROLE_CHECK_MENU_ITEM, kPlain, {u"AXMenuItem", std::nullopt}},
    {ATSPI_ROLE_PUSH_BUTTON, kEditable, {u"AXButton", std::nullopt}},
    {ATSPI_ROLE_REDUNDANT_OBJECT, kPlain, {u"AXUnknown", std::nullopt}},
};

TEST(RoleTranslation, MapsRolesAndLineStates) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(c.role));
    AXRoles got = linuxdesktop::translateRole(c.role, c.states);
    // Both expectations are non-fatal, so a wrong row does not hide the ones after it.
    EXPECT_EQ(got.role, c.expected.role);
    EXPECT_EQ(got.subrole, c.expected.subrole);
  }
}

}  // namespace
