#pragma once
// Text as the accessibility interface measures it: UTF-16 code units.

#include <string>
#include <string_view>

namespace base {

using Text = std::u16string;

// Ill-formed input becomes U+FFFD, one per maximal ill-formed subsequence.
Text fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// Equal under Unicode canonical equivalence (their NFC forms are identical).
bool canonicallyEqual(std::u16string_view a, std::u16string_view b);
// The NFC form.
Text nfc(std::u16string_view text);

}  // namespace base
