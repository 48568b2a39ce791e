#include "core/media/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "base/threads/RowBands.h"

namespace core::JpegEncoder {

namespace {

constexpr int bytesPerPixel = 4;
// With 4:2:0 chroma an MCU, the unit a restart interval counts, is 16 x 16 pixels.
constexpr int mcuSide = 16;
// A strip of fewer MCU rows saves less than its thread costs.
constexpr int fewestMcuRowsPerStrip = 4;

bool consistent(const base::Image& image) {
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

struct Compressed {
  std::unique_ptr<unsigned char, BufferDeleter> owned;
  std::span<const std::uint8_t> bytes;
};

// rows rows of image from firstRow, as a JPEG of their own.
std::optional<Compressed> compress(const base::Image& image, int firstRow, int rows, int jpegQuality) {
  std::unique_ptr<void, HandleDeleter> handle(tjInitCompress());
  if (!handle) return std::nullopt;
  const int pitch = image.width * bytesPerPixel;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(handle.get(), image.bgrx.data() + static_cast<std::size_t>(firstRow) * pitch,
                                 image.width, pitch, rows, TJPF_BGRX, &jpeg, &size, TJSAMP_420, jpegQuality, 0);
  Compressed out{std::unique_ptr<unsigned char, BufferDeleter>(jpeg), {}};
  if (status != 0 || !jpeg) return std::nullopt;
  out.bytes = {jpeg, size};
  return out;
}

// Where the parts of a baseline JPEG are: the two bytes of the frame's
// height, the scan header, its entropy-coded data, and the end marker.
struct Layout {
  std::size_t frameHeight;
  std::size_t scan;
  std::size_t data;
  std::size_t end;
};

std::optional<Layout> layoutOf(std::span<const std::uint8_t> jpeg) {
  const std::size_t size = jpeg.size();
  if (size < 6 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[size - 2] != 0xFF || jpeg[size - 1] != 0xD9)
    return std::nullopt;
  std::optional<std::size_t> frameHeight;
  for (std::size_t at = 2; at + 4 <= size;) {
    if (jpeg[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = jpeg[at + 1];
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > size - 2) return std::nullopt;
    if (marker == 0xC0 && length >= 7) frameHeight = at + 5;  // SOF0: length, precision, then the height
    if (marker == 0xDD) return std::nullopt;                  // a restart interval of its own
    if (marker == 0xDA) {
      if (!frameHeight) return std::nullopt;
      return Layout{*frameHeight, at, at + 2 + length, size - 2};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

// The strips as one JPEG: the first strip's header with the whole height and
// a restart interval of one strip, then each strip's entropy-coded data, the
// ones after the first behind a restart marker. A restart starts the DC
// predictions afresh, as each strip's own encoding did. Absent when the
// strips' tables or scans differ.
std::optional<std::vector<std::uint8_t>> join(const std::vector<Compressed>& strips, int height,
                                              unsigned restartInterval) {
  std::vector<Layout> layouts;
  std::size_t total = 6;
  for (const Compressed& strip : strips) {
    std::optional<Layout> layout = layoutOf(strip.bytes);
    if (!layout) return std::nullopt;
    layouts.push_back(*layout);
    total += layout->end + 2;
  }
  const std::span<const std::uint8_t> first = strips.front().bytes;
  const Layout& head = layouts.front();
  auto sameHeader = [&](std::span<const std::uint8_t> strip, const Layout& layout) {
    return layout.frameHeight == head.frameHeight && layout.data == head.data &&
           std::equal(strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(layout.frameHeight), first.begin()) &&
           std::equal(strip.begin() + static_cast<std::ptrdiff_t>(layout.frameHeight + 2),
                      strip.begin() + static_cast<std::ptrdiff_t>(layout.data),
                      first.begin() + static_cast<std::ptrdiff_t>(head.frameHeight + 2));
  };
  for (std::size_t i = 1; i < strips.size(); ++i)
    if (!sameHeader(strips[i].bytes, layouts[i])) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(total);
  out.insert(out.end(), first.begin(), first.begin() + static_cast<std::ptrdiff_t>(head.scan));
  out[head.frameHeight] = static_cast<std::uint8_t>(height >> 8);
  out[head.frameHeight + 1] = static_cast<std::uint8_t>(height & 0xFF);
  const std::uint8_t restart[] = {0xFF, 0xDD, 0x00, 0x04, static_cast<std::uint8_t>(restartInterval >> 8),
                                  static_cast<std::uint8_t>(restartInterval & 0xFF)};
  out.insert(out.end(), std::begin(restart), std::end(restart));
  out.insert(out.end(), first.begin() + static_cast<std::ptrdiff_t>(head.scan),
             first.begin() + static_cast<std::ptrdiff_t>(head.end));
  for (std::size_t i = 1; i < strips.size(); ++i) {
    out.push_back(0xFF);
    out.push_back(static_cast<std::uint8_t>(0xD0 + (i - 1) % 8));  // RST0 to RST7, in turn
    out.insert(out.end(), strips[i].bytes.begin() + static_cast<std::ptrdiff_t>(layouts[i].data),
               strips[i].bytes.begin() + static_cast<std::ptrdiff_t>(layouts[i].end));
  }
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

std::optional<std::vector<std::uint8_t>> inOnePass(const base::Image& image, int jpegQuality) {
  std::optional<Compressed> whole = compress(image, 0, image.height, jpegQuality);
  if (!whole) return std::nullopt;
  return std::vector<std::uint8_t>(whole->bytes.begin(), whole->bytes.end());
}

std::optional<std::vector<std::uint8_t>> inStrips(const base::Image& image, int jpegQuality, base::RowBands& bands) {
  const int mcuRows = (image.height + mcuSide - 1) / mcuSide;
  const int wanted = std::min(bands.concurrency(), mcuRows / fewestMcuRowsPerStrip);
  // Every restart interval but the last holds the same number of MCUs, so all strips but the last are alike.
  const int stripMcuRows = wanted > 1 ? (mcuRows + wanted - 1) / wanted : mcuRows;
  const int count = (mcuRows + stripMcuRows - 1) / stripMcuRows;
  const long restartInterval = static_cast<long>((image.width + mcuSide - 1) / mcuSide) * stripMcuRows;
  if (count < 2 || restartInterval > 0xFFFF) return inOnePass(image, jpegQuality);

  std::vector<std::optional<Compressed>> strips(static_cast<std::size_t>(count));
  bands.run(count, 1, [&](int begin, int end) {
    for (int strip = begin; strip < end; ++strip) {
      const int firstRow = strip * stripMcuRows * mcuSide;
      const int rows = std::min(image.height - firstRow, stripMcuRows * mcuSide);
      strips[static_cast<std::size_t>(strip)] = compress(image, firstRow, rows, jpegQuality);
    }
  });
  std::vector<Compressed> done;
  for (std::optional<Compressed>& strip : strips) {
    if (!strip) return std::nullopt;
    done.push_back(std::move(*strip));
  }
  if (auto joined = join(done, image.height, static_cast<unsigned>(restartInterval))) return joined;
  return inOnePass(image, jpegQuality);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode(const base::Image& image, double quality, base::RowBands* bands) {
  if (!consistent(image) || !std::isfinite(quality)) return std::nullopt;
  // The factor's 0..1 onto libjpeg's 1..100 (0 is not a libjpeg quality).
  const int jpegQuality = std::max(1, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
  return bands != nullptr ? inStrips(image, jpegQuality, *bands) : inOnePass(image, jpegQuality);
}

}  // namespace core::JpegEncoder
