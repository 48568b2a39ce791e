#pragma once
// Text as the accessibility interface measures it: UTF-16 code units, and
// its conversions from and to UTF-8 (no ICU: the desktop module converts
// too, and loads no Unicode library for it).

#include <string>
#include <string_view>

namespace base {

using Text = std::u16string;

// Ill-formed input becomes U+FFFD, one per maximal subpart of an ill-formed
// sequence (the Unicode standard's recommended practice, as ICU does it).
Text fromUtf8(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace base
