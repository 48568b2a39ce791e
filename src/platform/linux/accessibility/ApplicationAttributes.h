#pragma once
// What an application element answers besides the common attributes: its
// focused element and its menu bar, both found with one collection query in
// its windows; and where its keys go.

#include <atspi/atspi.h>

#include "platform/linux/accessibility/AtspiReads.h"
#include "platform/linux/accessibility/MenuShortcut.h"

namespace linuxdesktop {

// The focused element of the application's active window.
AX<platform::AXValue> readFocusedElement(AtspiAccessible* application);
// The first menu bar in the application's windows.
AX<platform::AXValue> readMenuBar(AtspiAccessible* application);
// A terminal when the application's focused element is one.
KeyTarget keyTargetOf(AtspiAccessible* application);

}  // namespace linuxdesktop
