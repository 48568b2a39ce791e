#pragma once
// The flags word bits and virtual key codes the shortcut tests press: the
// keyboard's own table, and one bit no key sets.

#include <cstdint>

#include "base/keys/Keys.h"

namespace bit {
using namespace keys::flag;
// Outside the modifier mask and set by no modifier.
inline constexpr std::uint64_t reserved = 0x100;
}  // namespace bit

namespace key = keys::code;
