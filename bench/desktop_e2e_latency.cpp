// The whole program against a GTK entry on the test desktop (start
// tools/test-desktop.sh and eval its environment first), or on the Wayland
// test desktop (tools/wayland-desktop.sh): "capture" to its reply, and the
// same of a textarea in Chromium; "insert" to its proven reply (the
// clipboard is free to borrow, so the entry takes a paste); a press of the
// hold chord on the desktop's keyboard to the "pressed" line that carries
// the capture; and "screen" of a window of about 1600 x 1000 to its reply.
// Each reports the median and the 99th percentile of its iterations in
// milliseconds (p50_ms, p99_ms). On the Wayland desktop GTK is a native
// Wayland client and Chromium runs under Xwayland (as a native client it
// crashes there).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ChromiumPage.h"
#include "support/FieldsApp.h"
#include "support/NativeSession.h"
#include "support/Subprocess.h"
#include "wayland/support/WaylandDesktop.h"

// After GoogleTest (which the Wayland test support brings): Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using testsupport::Json;
using Clock = std::chrono::steady_clock;

const Json capture = {{"method", "capture"}};

// On the Wayland test desktop, whose keyboard is its test keyboard tool.
bool onWayland() { return std::getenv("VELIMAR_TEST_KEYBOARD") != nullptr; }

// The right Control key of the desktop's keyboard: an XTest event on X11; on
// Wayland the test keyboard's key, which answers once the compositor has it.
class RightControl {
 public:
  RightControl() : x_(onWayland() ? nullptr : XOpenDisplay(nullptr)) {}
  ~RightControl() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  bool usable() const { return x_ != nullptr || onWayland(); }
  void set(bool down) {
    if (x_ == nullptr) {
      down ? wayland_.down("Control_R") : wayland_.up("Control_R");
      return;
    }
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Control_R), down ? True : False, CurrentTime);
    XFlush(x_);
  }

 private:
  Display* x_;
  waylandtest::TestKeyboard wayland_;
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void reportPercentiles(benchmark::State& state, std::vector<double> samples) {
  if (samples.empty()) return;
  std::ranges::sort(samples);
  auto at = [&](double p) {
    auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
}

// One timed step per iteration; false stops the run with an error.
template <class Step>
void measure(benchmark::State& state, Step step) {
  std::vector<double> samples;
  for (auto _ : state) {
    std::optional<double> ms = step();
    if (!ms) {
      state.SkipWithError("the program did not answer as expected (is the test desktop up?)");
      break;
    }
    state.SetIterationTime(*ms / 1000);
    samples.push_back(*ms);
  }
  reportPercentiles(state, std::move(samples));
}

// One "capture" through the program: its time, or nothing when it failed.
std::optional<double> timedCapture(testsupport::NativeSession& native) {
  auto start = Clock::now();
  Json reply = native.request(capture);
  double ms = millisecondsSince(start);
  return reply.value("ok", false) ? std::optional(ms) : std::nullopt;
}

void BM_Capture(benchmark::State& state) {
  testsupport::FieldsApp app("entry");
  testsupport::NativeSession native(VELIMAR_NATIVE_PATH);
  native.request(capture);  // the accessibility bus is reached on first use
  measure(state, [&] { return timedCapture(native); });
}
BENCHMARK(BM_Capture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// The textarea of tests/desktop/apps/notes.html in Chromium, timed once the
// page shows to accessibility.
void BM_CaptureChromiumTextarea(benchmark::State& state) {
  testsupport::ChromiumPage browser("notes.html?value=Notes", onWayland() ? std::vector<std::string>{"--ozone-platform=x11"}
                                                                        : std::vector<std::string>{});
  testsupport::NativeSession native(VELIMAR_NATIVE_PATH);
  if (Json shown = testsupport::captureWhenShown(native); !shown.value("ok", false)) {
    state.SkipWithError(("Chromium did not show the page to accessibility: " + shown.dump()).c_str());
    return;
  }
  measure(state, [&] { return timedCapture(native); });
}
BENCHMARK(BM_CaptureChromiumTextarea)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_InsertToProvenReply(benchmark::State& state) {
  testsupport::FieldsApp app("entry");
  testsupport::NativeSession native(VELIMAR_NATIVE_PATH);
  measure(state, [&]() -> std::optional<double> {
    app.set("entry", "");
    Json captured = native.request(capture);
    if (!captured.value("ok", false)) return std::nullopt;
    auto start = Clock::now();
    Json reply = native.request(
        {{"method", "insert"}, {"text", "dictated text ✓"}, {"target", captured["result"]["target"]}});
    double ms = millisecondsSince(start);
    bool proven = reply.value("ok", false) && reply["result"].value("verification", "") == "valueVerified";
    return proven ? std::optional(ms) : std::nullopt;
  });
}
BENCHMARK(BM_InsertToProvenReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The hold chord is right Control alone: a modifier the tap observes
// without a grab, as Fn is on a keyboard that reports it.
void BM_HoldChordToPressed(benchmark::State& state) {
  testsupport::FieldsApp app("entry");
  testsupport::NativeSession native(VELIMAR_NATIVE_PATH);
  RightControl key;
  if (!key.usable()) {
    state.SkipWithError("no keyboard to press with");
    return;
  }
  native.request({{"method", "configure"}, {"holdShortcut", "RightControl"}});
  native.request({{"method", "listen"}});
  native.request(capture);
  native.request({{"method", "cancel"}});
  measure(state, [&]() -> std::optional<double> {
    auto start = Clock::now();
    key.set(true);
    std::optional<Json> pressed = native.nextEvent();
    double ms = millisecondsSince(start);
    key.set(false);
    std::optional<Json> released = native.nextEvent();
    native.request({{"method", "cancel"}});  // the next press starts a new dictation
    bool expected = pressed && pressed->value("event", "") == "pressed" && pressed->contains("target") &&
                    released && released->value("event", "") == "released";
    return expected ? std::optional(ms) : std::nullopt;
  });
}
BENCHMARK(BM_HoldChordToPressed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The window is colour swatches, which compress better than most windows:
// core_screenshot_encode measures the encoding of a busier picture.
void BM_ScreenReply(benchmark::State& state) {
  testsupport::Subprocess window({"/usr/bin/python3", VELIMAR_TEST_APPS "/swatches.py", "1596", "950"});
  if (window.readLine(std::chrono::seconds(15)) != "ready") {
    state.SkipWithError("the swatches window did not come up");
    return;
  }
  testsupport::NativeSession native(VELIMAR_NATIVE_PATH);
  Json captured = native.request(capture);
  if (!captured.value("ok", false)) {
    state.SkipWithError("no capture");
    return;
  }
  Json screen = {{"method", "screen"}, {"target", captured["result"]["target"]}};
  native.request(screen);  // the picture worker starts with the first one
  measure(state, [&]() -> std::optional<double> {
    auto start = Clock::now();
    Json reply = native.request(screen);
    double ms = millisecondsSince(start);
    return reply.value("ok", false) ? std::optional(ms) : std::nullopt;
  });
  window.writeLine("quit");
}
BENCHMARK(BM_ScreenReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
