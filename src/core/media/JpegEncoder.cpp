#include "core/media/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace core::JpegEncoder {

namespace {

constexpr int bytesPerPixel = 4;

bool consistent(const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  const auto pitch = static_cast<std::size_t>(image.width) * bytesPerPixel;
  return pitch <= INT_MAX && image.bgrx.size() / pitch == static_cast<std::size_t>(image.height) &&
         image.bgrx.size() % pitch == 0;
}

struct HandleDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> encode(const platform::Image& image, double quality) {
  if (!consistent(image) || !std::isfinite(quality)) return std::nullopt;
  // The factor's 0..1 onto libjpeg's 1..100 (0 is not a libjpeg quality).
  const int jpegQuality = std::max(1, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
  std::unique_ptr<void, HandleDeleter> handle(tjInitCompress());
  if (!handle) return std::nullopt;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(handle.get(), image.bgrx.data(), image.width, image.width * bytesPerPixel,
                                 image.height, TJPF_BGRX, &jpeg, &size, TJSAMP_420, jpegQuality, 0);
  const std::unique_ptr<unsigned char, BufferDeleter> owned(jpeg);
  if (status != 0 || !jpeg) return std::nullopt;
  return std::vector<std::uint8_t>(jpeg, jpeg + size);
}

}  // namespace core::JpegEncoder
