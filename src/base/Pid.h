#pragma once
// A process, as every layer names the applications it talks about.

#include <cstdint>

namespace base {

using Pid = std::int32_t;

}  // namespace base
