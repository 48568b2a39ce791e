#pragma once
// Unicode canonical equivalence of texts in UTF-16 code units (ICU's NFC).

#include <string_view>

#include "base/text/Text.h"

namespace base {

// Equal under Unicode canonical equivalence (their NFC forms are identical).
bool canonicallyEqual(std::u16string_view a, std::u16string_view b);
// The NFC form.
Text nfc(std::u16string_view text);

}  // namespace base
