// The screenshot reply's own work: JPEG at compression factor 0.8, then
// Base64, of a 1600 x 1000 window. The JPEG in one pass (argument 0) or in
// strips on up to eight threads at once (argument 8), as the program does.

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <utility>

#include "base/threads/RowBands.h"
#include "core/media/Base64.h"
#include "core/media/JpegEncoder.h"

namespace {

constexpr int width = 1600;
constexpr int height = 1000;
constexpr double quality = 0.8;

// What a window looks like: a gradient title bar, a grey sidebar, a white
// page with lines of text in a small stroke font, coloured buttons and a
// photo-like panel of smooth shading with grain. A flat picture would
// compress unrealistically well, pure noise unrealistically badly.
class Canvas {
 public:
  Canvas() : image_{width, height, base::Pixels(std::size_t{width} * height * 4, 0xFF)} {}

  void paint(int x, int y, int blue, int green, int red) {
    std::uint8_t* pixel = &image_.bgrx[(static_cast<std::size_t>(y) * width + x) * 4];
    pixel[0] = static_cast<std::uint8_t>(std::clamp(blue, 0, 255));
    pixel[1] = static_cast<std::uint8_t>(std::clamp(green, 0, 255));
    pixel[2] = static_cast<std::uint8_t>(std::clamp(red, 0, 255));
  }
  template <class Colour>
  void fill(int left, int top, int right, int bottom, Colour colour) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const auto [blue, green, red] = colour(x, y);
        paint(x, y, blue, green, red);
      }
  }
  base::Image take() { return std::move(image_); }

 private:
  base::Image image_;
};

struct Colour {
  int blue, green, red;
};

base::Image window() {
  Canvas canvas;
  std::mt19937 random(7);
  canvas.fill(0, 0, width, 40, [](int, int y) { return Colour{200 - y, 180 - y * 2, 160 - y * 3}; });
  canvas.fill(0, 40, 220, height, [](int, int) { return Colour{238, 236, 234}; });

  // Text: a font of 64 glyphs, each three to five one-pixel strokes of a
  // 6 x 10 cell (a sixteen-segment display's), in lines 22 pixels apart.
  struct Stroke {
    int left, top, right, bottom;
  };
  constexpr std::array<Stroke, 10> segments = {{{0, 0, 6, 1}, {0, 4, 6, 5}, {0, 9, 6, 10}, {0, 0, 1, 5},
                                                {5, 0, 6, 5}, {0, 5, 1, 10}, {5, 5, 6, 10}, {2, 0, 3, 10},
                                                {3, 0, 4, 5}, {1, 7, 5, 8}}};
  std::array<std::vector<Stroke>, 64> font;
  for (auto& glyph : font)
    for (int stroke = 3 + static_cast<int>(random() % 3); stroke > 0; --stroke)
      glyph.push_back(segments[random() % segments.size()]);
  for (int top = 60; top + 16 < 900; top += 22) {
    for (int x = 250; x < 1020;) {
      const int letters = 2 + static_cast<int>(random() % 9);
      for (int letter = 0; letter < letters && x + 8 < 1020; ++letter, x += 8) {
        for (const Stroke& stroke : font[random() % font.size()])
          canvas.fill(x + stroke.left, top + stroke.top, x + stroke.right, top + stroke.bottom,
                      [](int, int) { return Colour{40, 40, 40}; });
      }
      x += 8;
    }
  }
  for (int button = 0; button < 5; ++button) {
    canvas.fill(250 + button * 150, 930, 380 + button * 150, 965,
                [&](int, int) { return Colour{220 - button * 30, 120, 40 + button * 35}; });
  }
  std::normal_distribution<double> grain(0.0, 4.0);
  canvas.fill(1060, 60, 1560, 660, [&](int x, int y) {
    const int g = static_cast<int>(grain(random));
    return Colour{90 + (x - 1060) / 4 + g, 140 + (y - 60) / 6 + g, 200 - (y - 60) / 4 + g};
  });
  return canvas.take();
}

const base::Image& screenshot() {
  static const base::Image image = window();
  return image;
}

std::unique_ptr<base::RowBands> bandsFor(const benchmark::State& state) {
  return state.range(0) > 0 ? std::make_unique<base::RowBands>(static_cast<int>(state.range(0))) : nullptr;
}

void BM_JpegEncode(benchmark::State& state) {
  auto bands = bandsFor(state);
  std::size_t size = 0;
  for (auto _ : state) {
    auto jpeg = core::JpegEncoder::encode(screenshot(), quality, bands.get());
    size = jpeg ? jpeg->size() : 0;
    benchmark::DoNotOptimize(jpeg);
  }
  state.counters["jpegBytes"] = static_cast<double>(size);
}
BENCHMARK(BM_JpegEncode)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: libjpeg-turbo alone, its handle and output buffer kept.
void BM_TurboJpegAlone(benchmark::State& state) {
  const base::Image& image = screenshot();
  tjhandle handle = tjInitCompress();
  unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
  unsigned char* jpeg = tjAlloc(static_cast<int>(capacity));
  for (auto _ : state) {
    unsigned long size = capacity;
    tjCompress2(handle, image.bgrx.data(), width, width * 4, height, TJPF_BGRX, &jpeg, &size, TJSAMP_420, 80,
                TJFLAG_NOREALLOC);
    benchmark::DoNotOptimize(jpeg);
  }
  tjFree(jpeg);
  tjDestroy(handle);
}
BENCHMARK(BM_TurboJpegAlone)->Unit(benchmark::kMillisecond);

void BM_Base64OfTheJpeg(benchmark::State& state) {
  const auto jpeg = core::JpegEncoder::encode(screenshot(), quality).value_or(std::vector<std::uint8_t>{});
  for (auto _ : state) {
    auto text = core::base64(jpeg);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * jpeg.size()));
}
BENCHMARK(BM_Base64OfTheJpeg)->Unit(benchmark::kMicrosecond);

void BM_JpegThenBase64(benchmark::State& state) {
  auto bands = bandsFor(state);
  for (auto _ : state) {
    auto jpeg = core::JpegEncoder::encode(screenshot(), quality, bands.get());
    auto text = core::base64(jpeg.value_or(std::vector<std::uint8_t>{}));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_JpegThenBase64)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
