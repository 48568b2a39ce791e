#pragma once
// The shortcuts as the host configures them, by their texts.

#include <string>

namespace native {

struct ShortcutConfig {
  std::string hold = "Fn";
  std::string handsfree = "Fn+Space";
  std::string paste = "Command+Control+V";
  bool escapeCancels = true;
  friend bool operator==(const ShortcutConfig&, const ShortcutConfig&) = default;
};

}  // namespace native
