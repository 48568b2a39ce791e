#pragma once
// Menu items: their keyboard shortcut ("AXMenuItemCmdChar",
// "AXMenuItemCmdModifiers") and pressing them ("AXPress").

#include <atspi/atspi.h>

#include "platform/linux/accessibility/AtspiReads.h"

namespace linuxdesktop {

AX<platform::AXValue> readMenuItemCmdChar(AtspiAccessible* object);
AX<platform::AXValue> readMenuItemCmdModifiers(AtspiAccessible* object);
// Runs the element's click (or activate, or press) action.
AX<void> press(AtspiAccessible* object);

}  // namespace linuxdesktop
