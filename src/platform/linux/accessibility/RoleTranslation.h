#pragma once
// AT-SPI roles and states in the seam's role vocabulary ("AXTextField", ...).

#include <atspi/atspi-constants.h>

#include <optional>
#include <string>

namespace linuxdesktop {

struct AXRoles {
  std::u16string role;
  std::optional<std::u16string> subrole;  // absent: the element has none
  friend bool operator==(const AXRoles&, const AXRoles&) = default;
};

// The states that decide a role besides the AT-SPI role itself.
struct RoleStates {
  bool multiLine = false;
  bool singleLine = false;
  bool editable = false;
};

AXRoles translateRole(AtspiRole role, RoleStates states);

}  // namespace linuxdesktop
