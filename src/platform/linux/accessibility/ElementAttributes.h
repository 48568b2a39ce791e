#pragma once
// The attributes of any element: its role, description and states, its place
// in the tree and on screen, and the web page's id and classes.

#include <atspi/atspi.h>

#include "platform/linux/accessibility/AtspiReads.h"

namespace linuxdesktop {

AX<platform::AXValue> readRole(AtspiAccessible* object);
AX<platform::AXValue> readSubrole(AtspiAccessible* object);
AX<platform::AXValue> readDescription(AtspiAccessible* object);
AX<platform::AXValue> readEnabled(AtspiAccessible* object);
AX<platform::AXValue> readChildren(AtspiAccessible* object);
// The window that holds the element: its ancestor that is a child of the
// application (a window is its own); -25205 for the application itself.
AX<GObjectPtr<AtspiAccessible>> windowOf(AtspiAccessible* object);
AX<platform::AXValue> readWindow(AtspiAccessible* object);
// AT-SPI's screen coordinates, which AtspiAccessibility places (ScreenPlacement.h).
AX<platform::AXValue> readPosition(AtspiAccessible* object);
AX<platform::AXValue> readSize(AtspiAccessible* object);
AX<platform::AXValue> readClassList(AtspiAccessible* object);
AX<platform::AXValue> readIdentifier(AtspiAccessible* object);

}  // namespace linuxdesktop
