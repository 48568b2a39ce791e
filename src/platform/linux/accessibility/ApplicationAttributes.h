#pragma once
// What an application element answers besides the common attributes: its
// focused element and its menu bar, both found with one collection query in
// its windows.

#include <atspi/atspi.h>

#include "platform/linux/accessibility/AtspiReads.h"

namespace linuxdesktop {

// The focused element of the application's active window.
AX<platform::AXValue> readFocusedElement(AtspiAccessible* application);
// The first menu bar in the application's windows.
AX<platform::AXValue> readMenuBar(AtspiAccessible* application);

}  // namespace linuxdesktop
