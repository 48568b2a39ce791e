#pragma once
// JPEG encoding of a picture.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/image/Image.h"

namespace base {
class RowBands;
}

namespace core {

namespace JpegEncoder {

// quality as a compression factor in [0, 1]; absent when nothing can be
// encoded. With bands, horizontal strips of the picture are encoded at once
// on their threads and joined at restart markers: the same picture, decoded
// pixel for pixel as from one pass, a few bytes longer.
std::optional<std::vector<std::uint8_t>> encode(const base::Image& image, double quality,
                                                base::RowBands* bands = nullptr);

}  // namespace JpegEncoder
}  // namespace core
