// Screenshots of a 1600 x 1000 window on the test desktop
// (tools/test-desktop.sh): the picture as the screenshot command gets it
// (read from the screen and scaled on the capture worker, back on the main
// loop), its parts, and the JPEG and Base64 that make the rest of the reply.
//
// Two windows: one with the window manager's frame (a GTK or X11
// application), one without (Chromium and Electron draw their own).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xatom.h>

#include "core/media/Base64.h"
#include "core/media/JpegEncoder.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/shared/windows/ImageScaler.h"
#include "base/threads/RowBands.h"
#include "platform/linux/windows/ScreenReader.h"
#include "platform/linux/windows/X11ScreenCapture.h"
#include "platform/linux/windows/X11WindowServer.h"

namespace {

using linuxdesktop::GlibMainLoop;
using linuxdesktop::X11Connection;

// A mapped, managed 1600 x 1000 window in front, with or without the frame.
class TestWindow {
 public:
  TestWindow(X11Connection& x11, GlibMainLoop& loop, bool framed) : x11_(x11) {
    Display* display = x11.display();
    window_ = XCreateSimpleWindow(display, x11.root(), 0, 0, 1600, 1000, 0, 0, 0x3366cc);
    long pid = getpid();
    XChangeProperty(display, window_, x11.atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    if (!framed) {
      long motif[5] = {2, 0, 0, 0, 0};  // decorations: none
      Atom hints = x11.atom("_MOTIF_WM_HINTS");
      XChangeProperty(display, window_, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
    }
    XMapRaised(display, window_);
    XSync(display, False);
    linuxdesktop::X11WindowServer server(&x11);
    // Managed, and framed when it should be: the frame comes a moment after the window is listed.
    loop.runUntil([&] {
      auto windows = server.onScreenWindows().value_or(std::vector<platform::WindowInfo>{});
      for (const auto& info : windows)
        if (info.number == window_ && (info.frame.size.width > 1600) == framed) frame_ = info.frame;
      return frame_.has_value();
    }, 10);
    // Let the server paint it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ~TestWindow() {
    XDestroyWindow(x11_.display(), window_);
    XSync(x11_.display(), False);
  }

  std::uint32_t id() const { return static_cast<std::uint32_t>(window_); }
  const std::optional<base::Rect>& frame() const { return frame_; }
  // The size the screenshot asks for: at most 1600 x 1000, at most twice the window.
  std::pair<int, int> pictureSize() const {
    double w = frame_->size.width, h = frame_->size.height;
    double scale = std::min({1600 / std::max(w, 1.0), 1000 / std::max(h, 1.0), 2.0});
    return {std::max(1, static_cast<int>(scale * w)), std::max(1, static_cast<int>(scale * h))};
  }

 private:
  X11Connection& x11_;
  ::Window window_;
  std::optional<base::Rect> frame_;
};

struct Desktop {
  GlibMainLoop loop;
  std::unique_ptr<X11Connection> x11 = X11Connection::open();
};

Desktop& desktop() {
  static Desktop shared;
  return shared;
}

// Skips the benchmark without the test desktop.
std::unique_ptr<TestWindow> window(benchmark::State& state) {
  Desktop& d = desktop();
  if (!d.x11) {
    state.SkipWithError("no X display: start tools/test-desktop.sh and eval its env");
    return nullptr;
  }
  auto out = std::make_unique<TestWindow>(*d.x11, d.loop, state.range(0) != 0);
  if (!out->frame()) {
    state.SkipWithError("the window manager did not manage the window");
    return nullptr;
  }
  auto [width, height] = out->pictureSize();
  state.SetLabel(std::to_string(static_cast<int>(out->frame()->size.width)) + "x" +
                 std::to_string(static_cast<int>(out->frame()->size.height)) + " -> " + std::to_string(width) + "x" +
                 std::to_string(height));
  return out;
}

std::optional<base::Image> capture(linuxdesktop::X11ScreenCapture& capture, const TestWindow& target) {
  auto [width, height] = target.pictureSize();
  std::optional<std::optional<base::Image>> got;
  capture.captureImage(target.id(), width, height, [&](auto image) { got = std::move(image); });
  // Sleeping in the loop's poll, as the program's main loop does, until the completion is posted.
  while (!got) g_main_context_iteration(nullptr, TRUE);
  return std::move(*got);
}

// The window list the screenshot command looks its window up in, through the worker.
void BM_ShareableContent(benchmark::State& state) {
  auto target = window(state);
  if (!target) return;
  linuxdesktop::X11ScreenCapture screen(desktop().x11.get(), desktop().loop);
  for (auto _ : state) {
    std::optional<std::optional<std::vector<platform::ShareableWindow>>> got;
    screen.getShareableContent([&](auto windows) { got = std::move(windows); });
    while (!got) g_main_context_iteration(nullptr, TRUE);
    if (!*got) return state.SkipWithError("no window list");
    benchmark::DoNotOptimize((*got)->data());
  }
}
BENCHMARK(BM_ShareableContent)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the screenshot command waits for: from the request on the main loop
// to the picture back on it.
void BM_CaptureThroughTheWorker(benchmark::State& state) {
  auto target = window(state);
  if (!target) return;
  linuxdesktop::X11ScreenCapture screen(desktop().x11.get(), desktop().loop);
  for (auto _ : state) {
    auto image = capture(screen, *target);
    if (!image) return state.SkipWithError("no picture");
    benchmark::DoNotOptimize(image->bgrx.data());
  }
}
BENCHMARK(BM_CaptureThroughTheWorker)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's part alone: the window's place, the read from the screen, the scaling.
void BM_ReadAndScale(benchmark::State& state) {
  auto target = window(state);
  if (!target) return;
  auto reader = linuxdesktop::ScreenReader::open(DisplayString(desktop().x11->display()));
  auto [width, height] = target->pictureSize();
  for (auto _ : state) {
    auto image = reader->capture(target->id(), width, height);
    if (!image) return state.SkipWithError("no picture");
    benchmark::DoNotOptimize(image->bgrx.data());
  }
}
BENCHMARK(BM_ReadAndScale)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scaling alone, as the capture worker does it (on up to eight threads)
// and on one thread.
void BM_Resample(benchmark::State& state) {
  base::RowBands bands(state.range(4));
  const int fromWidth = static_cast<int>(state.range(0)), fromHeight = static_cast<int>(state.range(1));
  const int toWidth = static_cast<int>(state.range(2)), toHeight = static_cast<int>(state.range(3));
  std::vector<std::uint8_t> from(static_cast<std::size_t>(fromWidth) * fromHeight * 4);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  std::vector<std::uint8_t> to(static_cast<std::size_t>(toWidth) * toHeight * 4);
  for (auto _ : state) {
    linuxdesktop::resample({from.data(), fromWidth, fromHeight, static_cast<std::size_t>(fromWidth) * 4},
                           {to.data(), toWidth, toHeight, static_cast<std::size_t>(toWidth) * 4}, &bands);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_Resample)
    ->ArgsProduct({{1602}, {1025}, {1562}, {1000}, {8, 1}})
    ->ArgsProduct({{1600}, {1000}, {1600}, {1000}, {8, 1}})
    ->ArgsProduct({{2560}, {1440}, {1600}, {900}, {8, 1}})
    ->ArgsProduct({{800}, {600}, {1333}, {1000}, {8, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole reply's picture work: capture, JPEG at 0.8 in strips, Base64.
void BM_WholeScreenshot(benchmark::State& state) {
  auto target = window(state);
  if (!target) return;
  linuxdesktop::X11ScreenCapture screen(desktop().x11.get(), desktop().loop);
  base::RowBands bands(8);
  for (auto _ : state) {
    auto image = capture(screen, *target);
    if (!image) return state.SkipWithError("no picture");
    auto jpeg = core::JpegEncoder::encode(*image, 0.8, &bands);
    if (!jpeg) return state.SkipWithError("no JPEG");
    benchmark::DoNotOptimize(core::base64(*jpeg).data());
  }
}
BENCHMARK(BM_WholeScreenshot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
