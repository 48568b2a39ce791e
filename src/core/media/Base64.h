#pragma once
// Standard Base64 with padding and without line breaks.

#include <cstdint>
#include <span>
#include <string>

namespace core {

std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace core
