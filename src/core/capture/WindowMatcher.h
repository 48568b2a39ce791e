#pragma once
// Finding the window server's number for a field's window.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/WindowServer.h"

namespace core::WindowMatcher {

// The first application window of the process within two points.
std::optional<std::uint32_t> select(const std::vector<platform::WindowInfo>& windows, base::Pid pid,
                                    const base::Rect& frame);

}  // namespace core::WindowMatcher
