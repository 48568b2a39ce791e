#pragma once
// JPEG encoding of a picture.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ScreenCapture.h"

namespace core {

class RowBands;

namespace JpegEncoder {

// quality as a compression factor in [0, 1]; absent when nothing can be
// encoded. With bands, horizontal strips of the picture are encoded at once
// on their threads and joined at restart markers: the same picture, decoded
// pixel for pixel as from one pass, a few bytes longer.
std::optional<std::vector<std::uint8_t>> encode(const platform::Image& image, double quality,
                                                RowBands* bands = nullptr);

}  // namespace JpegEncoder
}  // namespace core
