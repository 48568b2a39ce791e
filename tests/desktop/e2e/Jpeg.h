#pragma once
// Screenshots as the host gets them: Base64 text holding a JPEG.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

std::optional<std::string> fromBase64(const std::string& text);

// Width and height from the JPEG's start-of-frame segment.
struct JpegSize {
  int width = 0;
  int height = 0;
  bool operator==(const JpegSize&) const = default;
};
std::optional<JpegSize> jpegSize(const std::string& jpeg);

// The decoded picture, RGB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const;
};
std::optional<Picture> decodeJpeg(const std::string& jpeg);

}  // namespace e2e
