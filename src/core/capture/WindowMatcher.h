#pragma once
// Finding the window server's number for a field's window.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"

namespace core {

struct WindowCandidate {
  std::uint32_t id = 0;
  platform::Pid pid = 0;
  std::int64_t layer = 0;
  platform::Rect frame;
};

namespace WindowMatcher {
// The first candidate of the process on the normal layer within two points.
std::optional<std::uint32_t> select(const std::vector<WindowCandidate>& candidates, platform::Pid pid,
                                    const platform::Rect& frame);
}  // namespace WindowMatcher

}  // namespace core
