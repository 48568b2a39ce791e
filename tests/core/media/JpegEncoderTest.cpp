#include "base/threads/RowBands.h"
#include "core/media/JpegEncoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {
namespace {

// Left half red, right half blue, with a vertical gradient: a channel order
// mistake or a flipped picture shows in the decoded pixels.
base::Image twoColours(int width, int height) {
  base::Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const auto shade = static_cast<std::uint8_t>(255 * y / (height - 1));
    for (int x = 0; x < width; ++x) {
      const bool red = x < width / 2;
      image.bgrx.insert(image.bgrx.end(), {red ? std::uint8_t{0} : shade, 0, red ? shade : std::uint8_t{0}, 0xFF});
    }
  }
  return image;
}

struct Decoded {
  int width = 0;
  int height = 0;
  int subsampling = -1;
  std::vector<std::uint8_t> bgrx;

  explicit Decoded(std::vector<std::uint8_t> jpeg) {
    tjhandle handle = tjInitDecompress();
    int colourspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace) == 0) {
      bgrx.resize(static_cast<std::size_t>(width) * height * 4);
      if (tjDecompress2(handle, jpeg.data(), jpeg.size(), bgrx.data(), width, 0, height, TJPF_BGRX, 0) != 0)
        bgrx.clear();
    }
    tjDestroy(handle);
  }
  const std::uint8_t* pixel(int x, int y) const { return &bgrx[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::vector<std::uint8_t> referenceJpeg(const base::Image& image, int quality) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, image.bgrx.data(), image.width, image.width * 4, image.height, TJPF_BGRX, &jpeg, &size,
              TJSAMP_420, quality, 0);
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

TEST(JpegEncoder, EncodesAPictureThatDecodesBack) {
  const base::Image image = twoColours(64, 48);
  const auto jpeg = JpegEncoder::encode(image, 0.8);
  ASSERT_TRUE(jpeg);
  ASSERT_GE(jpeg->size(), 4u);
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  EXPECT_EQ((*jpeg)[jpeg->size() - 2], 0xFF);
  EXPECT_EQ((*jpeg)[jpeg->size() - 1], 0xD9);

  const Decoded decoded(*jpeg);
  ASSERT_EQ(decoded.width, 64);
  ASSERT_EQ(decoded.height, 48);
  EXPECT_EQ(decoded.subsampling, TJSAMP_420);
  ASSERT_FALSE(decoded.bgrx.empty());
  const std::uint8_t* bottomLeft = decoded.pixel(8, 44);   // bright red
  const std::uint8_t* bottomRight = decoded.pixel(56, 44); // bright blue
  const std::uint8_t* topLeft = decoded.pixel(8, 2);       // nearly black
  EXPECT_GT(bottomLeft[2], 200);
  EXPECT_LT(bottomLeft[0], 40);
  EXPECT_GT(bottomRight[0], 200);
  EXPECT_LT(bottomRight[2], 40);
  EXPECT_LT(topLeft[2], 40);
}

TEST(JpegEncoder, CompressionFactorBecomesTheLibjpegQuality) {
  const base::Image image = twoColours(40, 30);
  const std::pair<double, int> cases[] = {{0.8, 80}, {1.0, 100}, {0.0, 1}, {-2.0, 1}, {3.0, 100}, {0.555, 56}};
  for (const auto& [factor, quality] : cases) {
    EXPECT_EQ(JpegEncoder::encode(image, factor), referenceJpeg(image, quality)) << factor;
  }
}

TEST(JpegEncoder, NothingFromAnEmptyOrInconsistentPicture) {
  const base::Image good = twoColours(8, 4);
  const struct {
    const char* what;
    base::Image image;
  } cases[] = {
      {"empty", {0, 0, {}}},
      {"no width", {0, 4, good.bgrx}},
      {"negative height", {8, -4, good.bgrx}},
      {"a byte short", {8, 4, {good.bgrx.begin(), good.bgrx.end() - 1}}},
      {"a row too many", {8, 3, good.bgrx}},
      {"three bytes per pixel", {8, 4, {good.bgrx.begin(), good.bgrx.begin() + 8 * 4 * 3}}},
      {"wider than JPEG allows", {70000, 1, base::Pixels(70000 * 4)}},
  };
  ASSERT_TRUE(JpegEncoder::encode(good, 0.8));
  for (const auto& [what, image] : cases) EXPECT_EQ(JpegEncoder::encode(image, 0.8), std::nullopt) << what;
  EXPECT_EQ(JpegEncoder::encode(good, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// Noise over a gradient: every block busy, with 0xFF bytes in the
// entropy-coded data to stuff, and DC values that differ from strip to strip.
base::Image busy(int width, int height) {
  base::Image image{width, height, base::Pixels(static_cast<std::size_t>(width) * height * 4)};
  std::uint32_t state = 2463534242u;
  for (std::size_t i = 0; i < image.bgrx.size(); ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    image.bgrx[i] = static_cast<std::uint8_t>((state & 0x3F) + (i / 4 / static_cast<std::size_t>(width)) % 190);
  }
  return image;
}

bool hasRestartInterval(const std::vector<std::uint8_t>& jpeg) {
  const std::uint8_t marker[] = {0xFF, 0xDD};
  return std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker)) != jpeg.end();
}

// Strips encoded at once decode to exactly the pixels of one pass: the
// coefficients are the same, only the restart markers are new. Pictures too
// small to share out are encoded in one pass, byte for byte.
TEST(JpegEncoder, StripsOnThreadsDecodeAsOnePass) {
  base::RowBands bands(8);
  const struct {
    int width, height;
    bool split;
  } cases[] = {
      {1600, 1000, true},  // 63 MCU rows: strips of 8, the last of 7 and a half
      {1562, 1000, true},  // a partial MCU at the right edge
      {333, 129, true},    // two strips, the second one row high
      {64, 128, true},     // exactly two strips of four MCU rows
      {64, 127, true},     // the second strip short of a whole MCU row
      {64, 112, false},    // seven MCU rows: under two strips' worth
      {17, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const base::Image image = busy(c.width, c.height);
    const auto striped = JpegEncoder::encode(image, 0.8, &bands);
    const auto onePass = JpegEncoder::encode(image, 0.8);
    ASSERT_TRUE(striped && onePass);
    EXPECT_EQ(hasRestartInterval(*striped), c.split);
    if (!c.split) {
      EXPECT_EQ(*striped, *onePass);
    }
    const Decoded fromStrips(*striped), fromOnePass(*onePass);
    EXPECT_EQ(fromStrips.width, c.width);
    EXPECT_EQ(fromStrips.height, c.height);
    EXPECT_EQ(fromStrips.subsampling, TJSAMP_420);
    ASSERT_FALSE(fromStrips.bgrx.empty());
    EXPECT_TRUE(fromStrips.bgrx == fromOnePass.bgrx);
    EXPECT_LT(striped->size(), onePass->size() + 64);
  }
}

}  // namespace
}  // namespace core
