#pragma once
// The roles and subroles the rules tell fields apart by, as backends report
// them and as the failure record carries them.

#include <string_view>

namespace core::roles {

inline constexpr std::u16string_view textField = u"AXTextField";
inline constexpr std::u16string_view textArea = u"AXTextArea";
// Subroles.
inline constexpr std::u16string_view secureTextField = u"AXSecureTextField";
inline constexpr std::u16string_view terminalTextArea = u"AXTerminalTextArea";

}  // namespace core::roles
