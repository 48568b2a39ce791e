/*
 * Turns an AT-SPI role and a few states into the seam's role and optional subrole. The decision
 * runs from special to general: roles that need a subrole or the line states come first, then
 * editable containers, then a fixed table, and last a fallback to group or unknown. The order
 * matters because some roles qualify at more than one step.
 */
#include "platform/linux/accessibility/RoleTranslation.h"

#include <unordered_map>

namespace linuxdesktop {

namespace {

// Roles that hold content of a page or a document: editable ones are
// rich-text editors (contenteditable), which the seam calls text areas.
bool isContainer(AtspiRole role) {
  // This list is used twice: with the editable state it makes a text area, and without it a plain
  // group, unless the table has a closer role.
  switch (role) {
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_ARTICLE:
    case ATSPI_ROLE_FORM:
      return true;
    default:
      return false;
  }
}

// Built on the first call and shared afterwards. Roles that translateRole settles in its switch
// never get here, so an entry for them would have no effect.
const std::unordered_map<AtspiRole, std::u16string>& plainRoles() {
  static const std::unordered_map<AtspiRole, std::u16string> roles{
      {ATSPI_ROLE_APPLICATION, u"AXApplication"},
      {ATSPI_ROLE_FRAME, u"AXWindow"},
      {ATSPI_ROLE_WINDOW, u"AXWindow"},
      {ATSPI_ROLE_DIALOG, u"AXWindow"},
      {ATSPI_ROLE_FILE_CHOOSER, u"AXWindow"},
      {ATSPI_ROLE_ALERT, u"AXWindow"},
      {ATSPI_ROLE_MENU_BAR, u"AXMenuBar"},
      {ATSPI_ROLE_MENU, u"AXMenu"},
      {ATSPI_ROLE_POPUP_MENU, u"AXMenu"},
      {ATSPI_ROLE_MENU_ITEM, u"AXMenuItem"},
      {ATSPI_ROLE_CHECK_MENU_ITEM, u"AXMenuItem"},
      {ATSPI_ROLE_RADIO_MENU_ITEM, u"AXMenuItem"},
      {ATSPI_ROLE_TEAROFF_MENU_ITEM, u"AXMenuItem"},
      {ATSPI_ROLE_PUSH_BUTTON, u"AXButton"},
      {ATSPI_ROLE_TOGGLE_BUTTON, u"AXCheckBox"},
      {ATSPI_ROLE_CHECK_BOX, u"AXCheckBox"},
      {ATSPI_ROLE_RADIO_BUTTON, u"AXRadioButton"},
      {ATSPI_ROLE_COMBO_BOX, u"AXComboBox"},
      {ATSPI_ROLE_LIST, u"AXList"},
      {ATSPI_ROLE_LIST_BOX, u"AXList"},
      {ATSPI_ROLE_LABEL, u"AXStaticText"},
      {ATSPI_ROLE_STATIC, u"AXStaticText"},
      {ATSPI_ROLE_CAPTION, u"AXStaticText"},
      {ATSPI_ROLE_LINK, u"AXLink"},
      {ATSPI_ROLE_IMAGE, u"AXImage"},
      {ATSPI_ROLE_ICON, u"AXImage"},
      {ATSPI_ROLE_TABLE, u"AXTable"},
      {ATSPI_ROLE_TREE_TABLE, u"AXOutline"},
      {ATSPI_ROLE_TREE, u"AXOutline"},
      {ATSPI_ROLE_TABLE_ROW, u"AXRow"},
      {ATSPI_ROLE_TABLE_CELL, u"AXCell"},
      {ATSPI_ROLE_SCROLL_BAR, u"AXScrollBar"},
      {ATSPI_ROLE_SCROLL_PANE, u"AXScrollArea"},
      {ATSPI_ROLE_SLIDER, u"AXSlider"},
      {ATSPI_ROLE_SPIN_BUTTON, u"AXIncrementor"},
      {ATSPI_ROLE_PROGRESS_BAR, u"AXProgressIndicator"},
      {ATSPI_ROLE_PAGE_TAB_LIST, u"AXTabGroup"},
      {ATSPI_ROLE_TOOL_BAR, u"AXToolbar"},
      {ATSPI_ROLE_HEADING, u"AXHeading"},
      {ATSPI_ROLE_DOCUMENT_WEB, u"AXWebArea"},
      {ATSPI_ROLE_SEPARATOR, u"AXSplitter"},
      {ATSPI_ROLE_FILLER, u"AXGroup"},
      {ATSPI_ROLE_GROUPING, u"AXGroup"},
  };
  return roles;
}

}  // namespace

AXRoles translateRole(AtspiRole role, RoleStates states) {
  switch (role) {
    // The states are not consulted here, so a password field keeps its secure subrole whatever the
    // toolkit reports about lines or editing.
    case ATSPI_ROLE_PASSWORD_TEXT:
      return {u"AXTextField", u"AXSecureTextField"};
    case ATSPI_ROLE_TERMINAL:
      return {u"AXTextArea", u"AXTerminalTextArea"};
    // GTK gives TEXT and Chromium ENTRY for both kinds; the line states tell them apart.
    case ATSPI_ROLE_TEXT:
      // With neither line state set, TEXT becomes a text area and the ENTRY below a text field.
      return {states.singleLine ? u"AXTextField" : u"AXTextArea", std::nullopt};
    case ATSPI_ROLE_ENTRY:
      return {states.multiLine ? u"AXTextArea" : u"AXTextField", std::nullopt};
    default:
      break;
  }
  // Has to precede the table lookup: an editable DOCUMENT_WEB is a text area, but the table would
  // make it AXWebArea.
  if (states.editable && isContainer(role)) return {u"AXTextArea", std::nullopt};
  auto found = plainRoles().find(role);
  if (found != plainRoles().end()) return {found->second, std::nullopt};
  // A panel that is not editable ends here as AXGroup; a role in neither list becomes AXUnknown.
  return {isContainer(role) ? u"AXGroup" : u"AXUnknown", std::nullopt};
}

}  // namespace linuxdesktop
