#pragma once
// A process, as the seam names every application it talks about.

#include <cstdint>

namespace platform {

using Pid = std::int32_t;

}  // namespace platform
