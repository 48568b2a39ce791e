/*
 * Checks and decodes Base64 text, reads a JPEG's stated size by walking its segments, and decodes
 * its pixels to RGB through TurboJPEG. The three functions answer nullopt on input they cannot
 * take; jpegSize and decodeJpeg both work on the raw bytes and do not depend on each other.
 */
#include "Jpeg.h"

#include <glib.h>
#include <turbojpeg.h>

namespace e2e {

std::optional<std::string> fromBase64(const std::string& text) {
  // g_base64_decode skips foreign characters instead of failing, so bad text has to be caught
  // before it.
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") != std::string::npos ||
      text.size() % 4 != 0) {
    return std::nullopt;  // standard Base64 without line breaks only
  }
  gsize length = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &length);
  std::string decoded(reinterpret_cast<char*>(bytes), length);
  g_free(bytes);
  return decoded;
}

// Walks the marker segments up to the first start of frame (SOF0 to SOF15,
// without DHT, JPG and DAC, which share the range).
std::optional<JpegSize> jpegSize(const std::string& jpeg) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  // The marker and both length bytes must be readable before they are looked at.
  while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
    unsigned char marker = byte(at + 1);
    std::size_t length = (static_cast<std::size_t>(byte(at + 2)) << 8) | byte(at + 3);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > jpeg.size()) return std::nullopt;
      // The height comes before the width, high byte first: 0x01 0x2C is 300.
      return JpegSize{(byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6)};
    }
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

std::array<int, 3> Picture::at(int x, int y) const {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::optional<Picture> decodeJpeg(const std::string& jpeg) {
  tjhandle decoder = tjInitDecompress();
  if (decoder == nullptr) return std::nullopt;
  auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
  Picture picture;
  int subsampling = 0, colourspace = 0;
  std::optional<Picture> result;
  if (tjDecompressHeader3(decoder, data, jpeg.size(), &picture.width, &picture.height, &subsampling, &colourspace) ==
      0) {
    // Rows are packed without padding (pitch 0 below), as Picture::at reckons.
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    if (tjDecompress2(decoder, data, jpeg.size(), picture.rgb.data(), picture.width, 0, picture.height, TJPF_RGB,
                      0) == 0) {
      result = std::move(picture);
    }
  }
  tjDestroy(decoder);
  return result;
}

}  // namespace e2e
