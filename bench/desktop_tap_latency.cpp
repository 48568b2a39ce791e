// Latency from a key press that another client sends through XTest to the
// event tap's callback, for a key the tap only observes (raw event), for a
// grabbed key that it swallows (the grab's frozen press, answered), and for
// that grabbed key while the main loop is busy for 5 seconds (never served,
// as during a long command): the worst of those is the delay a busy session
// adds to the user's keys. Needs the test desktop (tools/test-desktop.sh
// start, then eval its environment).
//
//   bench_desktop_tap_latency [presses]

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/keyboard/X11Keyboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace {

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void report(const char* name, const std::vector<double>& latencies, int lost) {
  std::printf("%-18s %8.0f %8.0f %8.0f %8.0f %8d\n", name, percentile(latencies, 0.5), percentile(latencies, 0.9),
              percentile(latencies, 0.99), percentile(latencies, 1.0), lost);
}

// What the callback saw of the watched key, on the tap's thread.
struct Arrivals {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<double> times;
  std::atomic<std::int64_t> watched = -1;
};

}  // namespace

int main(int argc, char** argv) {
  int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  linuxdesktop::GlibMainLoop loop;
  auto x11 = linuxdesktop::X11Connection::open();
  Display* other = XOpenDisplay(nullptr);
  if (!x11 || other == nullptr) {
    std::fprintf(stderr, "no X display: start tools/test-desktop.sh and eval its environment\n");
    return 1;
  }
  linuxdesktop::X11Keyboard keyboard(x11.get(), loop, [] { return std::optional<base::Pid>(); });
  Arrivals arrivals;
  auto heard = [&](const keys::KeyEvent& event) {
    if (event.code != arrivals.watched) return false;
    std::lock_guard guard(arrivals.lock);
    arrivals.times.push_back(loop.now());
    arrivals.arrived.notify_all();
    return true;
  };
  auto tap = keyboard.open({heard, [](platform::KeyTap::Loss) {}});
  if (!tap || !keyboard.isEnabled(*tap)) {
    std::fprintf(stderr, "no event tap\n");
    return 1;
  }
  auto watch = [&](std::int64_t keyCode, bool grabbed) {
    keyboard.listenFor(*tap, {{}, grabbed ? std::vector<std::int64_t>{keyCode} : std::vector<std::int64_t>{}, false});
    std::lock_guard guard(arrivals.lock);
    arrivals.times.clear();
    arrivals.watched = keyCode;
  };

  std::printf("%-18s %8s %8s %8s %8s %8s  (microseconds, %d presses and releases)\n", "key", "median", "p90", "p99",
              "max", "lost", presses);
  const struct {
    const char* name;
    KeySym keysym;
    std::int64_t keyCode;
    bool grabbed;
  } modes[] = {{"observed", XK_a, 0, false}, {"grabbed+swallowed", XK_v, 9, true}};
  for (const auto& mode : modes) {
    watch(mode.keyCode, mode.grabbed);
    KeyCode code = XKeysymToKeycode(other, mode.keysym);
    std::vector<double> latencies;
    int lost = 0;
    for (int i = 0; i < 2 * presses; ++i) {
      double sent = loop.now();
      XTestFakeKeyEvent(other, code, i % 2 == 0, CurrentTime);
      XFlush(other);
      std::unique_lock guard(arrivals.lock);
      if (arrivals.arrived.wait_for(guard, std::chrono::seconds(1), [&] { return arrivals.times.size() == 1; }))
        latencies.push_back((arrivals.times.front() - sent) * 1e6);
      else
        ++lost;
      arrivals.times.clear();
    }
    report(mode.name, latencies, lost);
  }

  // The main loop blocked for 5 s while a press and a release go every 10 ms.
  watch(9, true);
  KeyCode v = XKeysymToKeycode(other, XK_v);
  std::vector<double> sent;
  std::thread typist([&] {
    double end = loop.now() + 5;
    for (int i = 0; loop.now() < end; ++i) {
      sent.push_back(loop.now());
      XTestFakeKeyEvent(other, v, i % 2 == 0, CurrentTime);
      XFlush(other);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (sent.size() % 2 == 1) {
      sent.push_back(loop.now());
      XTestFakeKeyEvent(other, v, False, CurrentTime);
      XFlush(other);
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5200));  // the busy main loop
  typist.join();
  std::unique_lock guard(arrivals.lock);
  arrivals.arrived.wait_for(guard, std::chrono::seconds(1), [&] { return arrivals.times.size() >= sent.size(); });
  std::vector<double> latencies;
  for (std::size_t i = 0; i < std::min(sent.size(), arrivals.times.size()); ++i)
    latencies.push_back((arrivals.times[i] - sent[i]) * 1e6);
  report("busy-loop+grabbed", latencies, static_cast<int>(sent.size()) - static_cast<int>(latencies.size()));
  XCloseDisplay(other);
  return 0;
}
