#pragma once
// The text of an element in UTF-16 code units: its value, its selection, and
// the strings and screen bounds of ranges.

#include <atspi/atspi.h>

#include "platform/linux/accessibility/AtspiReads.h"

namespace linuxdesktop {

AX<platform::AXValue> readValue(AtspiAccessible* object);
AX<platform::AXValue> readSelectedText(AtspiAccessible* object);
// The caret is an empty range when nothing is selected.
AX<platform::AXValue> readSelectedTextRange(AtspiAccessible* object);
AX<platform::AXValue> readStringForRange(AtspiAccessible* object, base::Range range);
// An empty range gives the extents of the character at its location: the
// caret. In AT-SPI's screen coordinates, which AtspiAccessibility places.
AX<platform::AXValue> readBoundsForRange(AtspiAccessible* object, base::Range range);

// Only an editable text with the EditableText interface takes text; states are the object's.
AX<bool> canSetSelectedText(AtspiAccessible* object, AtspiStateSet* states);
// Replaces the selection (or inserts at the caret) and puts the caret after the text.
AX<void> setSelectedText(AtspiAccessible* object, const platform::AXValue& text);

}  // namespace linuxdesktop
