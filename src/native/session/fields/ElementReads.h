#pragma once
// The one step from an accessibility answer to the three-way read: a value of
// the wanted type; missing, when the element has no such attribute or no
// value for it; failed, for any other error or a value of another type.

#include <vector>

#include "base/text/Text.h"
#include "core/capture/AXRead.h"
#include "platform/Accessibility.h"

namespace native {

// For T: Text, bool (also the numbers 0 and 1), platform::Element, the
// geometric values, and lists of texts or elements.
template <class T>
core::AXRead<T> decode(const platform::AXResult& result);

// Whether an attribute can be written; missing as for a read.
core::AXRead<bool> decode(const platform::AXSettable& answer);

}  // namespace native
