// Resampling BGRX pictures: what a scaled picture must keep of the original.

#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shared/windows/ImageScaler.h"
#include "base/threads/RowBands.h"

namespace windowstest {
namespace {

using linuxdesktop::PixelTarget;
using linuxdesktop::PixelView;
using linuxdesktop::resample;

struct Picture {
  int width, height;
  std::vector<std::uint8_t> bytes;
  Picture(int w, int h, std::uint8_t fill = 0) : width(w), height(h), bytes(std::size_t(w) * h * 4, fill) {}
  std::uint8_t* pixel(int x, int y) { return bytes.data() + (std::size_t(y) * width + x) * 4; }
  PixelView view() const { return {bytes.data(), width, height, std::size_t(width) * 4}; }
  PixelTarget target() { return {bytes.data(), width, height, std::size_t(width) * 4}; }
};

Picture scaled(const Picture& from, int width, int height) {
  Picture to(width, height, 0x55);
  resample(from.view(), to.target());
  return to;
}

TEST(ImageScaler, AnEvenColourStaysExactlyAtEverySize) {
  // Shrinking by little and by much, growing, one axis each way, odd sizes, single pixels.
  struct Size {
    int fromWidth, fromHeight, toWidth, toHeight;
  } sizes[] = {{1602, 1025, 1560, 1000}, {1600, 1000, 1600, 1000}, {1600, 1000, 800, 500}, {800, 600, 1333, 1000},
               {3200, 1000, 1600, 500},  {4001, 7, 3, 1},           {1, 1, 1600, 1000},   {7, 5, 9, 3},
               {2, 2, 1, 1},             {1000, 1, 17, 1},          {33, 999, 33, 1000}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.fromWidth) + "x" + std::to_string(s.fromHeight) + " -> " +
                 std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
    Picture from(s.fromWidth, s.fromHeight);
    for (int y = 0; y < from.height; ++y)
      for (int x = 0; x < from.width; ++x) std::copy_n(std::array<std::uint8_t, 4>{17, 128, 255, 0}.data(), 4, from.pixel(x, y));
    Picture to = scaled(from, s.toWidth, s.toHeight);
    for (int y = 0; y < to.height; ++y) {
      for (int x = 0; x < to.width; ++x) {
        const std::uint8_t* p = to.pixel(x, y);
        ASSERT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{17, 128, 255, 0}))
            << "at " << x << ", " << y;
      }
    }
  }
}

TEST(ImageScaler, ShrinkingAveragesTheArea) {
  // Black and white columns, two to an output pixel: mid grey. Three to two: each
  // output pixel covers one and a half source pixels.
  Picture stripes(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; x += 2) std::fill_n(stripes.pixel(x, y), 4, 255);
  Picture half = scaled(stripes, 4, 1);
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(half.pixel(x, 0)[0], 128, 1) << x;

  Picture three(3, 1);
  std::fill_n(three.pixel(0, 0), 4, 255);  // white, black, black
  Picture two = scaled(three, 2, 1);
  EXPECT_NEAR(two.pixel(0, 0)[1], 170, 1);  // all of the white, half of a black
  EXPECT_EQ(two.pixel(1, 0)[1], 0);
}

TEST(ImageScaler, GrowingBlendsNeighbours) {
  // A ramp across stays a ramp, ends included.
  Picture ramp(2, 1);
  std::fill_n(ramp.pixel(1, 0), 4, 200);
  Picture grown = scaled(ramp, 8, 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(grown.pixel(0, y)[2], 0);
    EXPECT_EQ(grown.pixel(7, y)[2], 200);
    for (int x = 1; x < 8; ++x) EXPECT_LE(grown.pixel(x - 1, y)[2], grown.pixel(x, y)[2]);
  }
  EXPECT_NEAR(grown.pixel(3, 1)[2], 75, 1);  // 3.5 / 8 of the way from one centre to the other
}

TEST(ImageScaler, APartOfALargerPictureLeavesTheRestAlone) {
  Picture from(10, 10, 200);
  Picture canvas(20, 20, 7);
  resample(from.view(), {canvas.pixel(5, 4), 6, 8, std::size_t(canvas.width) * 4});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 5 && x < 11 && y >= 4 && y < 12;
      ASSERT_EQ(canvas.pixel(x, y)[0], inside ? 200 : 7) << x << ", " << y;
    }
  }
}

TEST(ImageScaler, ASourceRowsPaddingIsNotRead) {
  // A source whose stride is longer than its rows: the padding holds another colour.
  Picture padded(12, 6, 99);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) std::fill_n(padded.pixel(x, y), 4, 10);
  for (auto [width, height] : {std::pair{9, 6}, {4, 3}, {20, 11}}) {
    Picture to(width, height);
    resample({padded.bytes.data(), 9, 6, std::size_t(padded.width) * 4}, to.target());
    EXPECT_EQ(std::count(to.bytes.begin(), to.bytes.end(), 10), static_cast<long>(to.bytes.size())) << width;
  }
}

TEST(ImageScaler, SharingOutTheRowsChangesNoPixel) {
  Picture noise(1602, 1025);
  std::uint32_t state = 1;
  for (auto& byte : noise.bytes) byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  base::RowBands bands(8);
  for (auto [width, height] : {std::pair{1602, 1025}, {1560, 1000}, {700, 333}, {2000, 1400}, {1602, 64}}) {
    Picture alone = scaled(noise, width, height);
    Picture shared(width, height, 0x55);
    resample(noise.view(), shared.target(), &bands);
    EXPECT_EQ(alone.bytes, shared.bytes) << width << " x " << height;
  }
}

}  // namespace
}  // namespace windowstest
