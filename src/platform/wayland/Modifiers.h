#pragma once
// The modifiers of a chord, as the Wayland pieces name them.

#include <cstdint>

namespace waylanddesktop {

enum Modifier : std::uint32_t { kShift = 1, kControl = 2, kAlt = 4, kSuper = 8 };
using Modifiers = std::uint32_t;

}  // namespace waylanddesktop
