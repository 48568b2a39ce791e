#pragma once
// JPEG encoding of a picture.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ScreenCapture.h"

namespace core::JpegEncoder {

// quality as a compression factor in [0, 1]; absent when nothing can be encoded.
std::optional<std::vector<std::uint8_t>> encode(const platform::Image& image, double quality);

}  // namespace core::JpegEncoder
