#pragma once
// Resampling BGRX pictures: area averaging along an axis that shrinks,
// bilinear along one that grows, a plain copy when the size stays. Written
// here rather than taken from a library: none in our dependencies scales,
// and this one is a few hundred lines tuned for the one pixel format.

#include <cstddef>
#include <cstdint>

namespace base {
class RowBands;
}

namespace linuxdesktop {

struct PixelView {
  const std::uint8_t* pixels;
  int width;
  int height;
  std::size_t stride;  // bytes from one row to the next
};

struct PixelTarget {
  std::uint8_t* pixels;
  int width;
  int height;
  std::size_t stride;
};

// Both sizes at least 1 x 1. With bands, the rows are shared out among their threads.
void resample(const PixelView& from, const PixelTarget& to, base::RowBands* bands = nullptr);

}  // namespace linuxdesktop
