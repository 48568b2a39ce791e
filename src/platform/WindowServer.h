#pragma once
// The window server's list of on-screen windows.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"

namespace platform {

inline constexpr std::uint32_t kCGWindowListOptionOnScreenOnly = 1;
inline constexpr std::uint32_t kCGWindowListExcludeDesktopElements = 16;
inline constexpr std::uint32_t kCGNullWindowID = 0;

// One window's description; a key that is missing or of another type is absent.
struct WindowInfo {
  std::optional<std::uint32_t> number;
  std::optional<Pid> ownerPID;
  std::optional<std::int64_t> layer;
  std::optional<Rect> bounds;
};

class WindowServer {
 public:
  virtual ~WindowServer() = default;
  // Front to back; absent when the list cannot be had.
  virtual std::optional<std::vector<WindowInfo>> copyWindowInfo(std::uint32_t options,
                                                                std::uint32_t relativeToWindow) = 0;
};

}  // namespace platform
