#pragma once
// Menu items: their keyboard shortcut (the menu item key and modifiers)
// and pressing them.

#include <atspi/atspi.h>

#include <functional>

#include "platform/linux/accessibility/AtspiReads.h"
#include "platform/linux/accessibility/MenuShortcut.h"

namespace linuxdesktop {

AX<platform::AXValue> readMenuItemCmdChar(AtspiAccessible* object);
// keyTarget tells where the keys of the item's application go; it is asked
// only for a shortcut that depends on it.
AX<platform::AXValue> readMenuItemCmdModifiers(AtspiAccessible* object, const std::function<KeyTarget()>& keyTarget);
// Runs the element's click (or activate, or press) action.
AX<void> press(AtspiAccessible* object);

}  // namespace linuxdesktop
