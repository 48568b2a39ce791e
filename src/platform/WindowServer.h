#pragma once
// The windows on screen, as the window server stacks them.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"

namespace platform {

// Where a window stands: one of an application's own windows, in the stack
// the user moves between, or one that floats above that stack or stands
// outside it (a window kept on top, a panel, a menu, a tooltip, a notification).
enum class WindowKind { application, floating };

struct WindowInfo {
  std::uint32_t number = 0;
  std::optional<base::Pid> pid;  // absent when no process owns it
  WindowKind kind = WindowKind::application;
  base::Rect frame;  // screen points, the window manager's frame included
  friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

class WindowServer {
 public:
  virtual ~WindowServer() = default;
  // The windows on screen, front to back, the desktop itself left out; absent
  // when the list cannot be had.
  virtual std::optional<std::vector<WindowInfo>> onScreenWindows() = 0;
};

}  // namespace platform
