// Latency from a key press that another client sends through XTest to the
// event tap's callback, for a key the tap only observes (raw event) and for
// a grabbed key that it swallows (the grab's frozen press, answered). Needs
// the test desktop (tools/test-desktop.sh start, then eval its environment).
//
//   bench_desktop_tap_latency [presses]

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/base/X11Connection.h"
#include "platform/linux/keyboard/X11EventServices.h"

namespace {

struct Mode {
  const char* name;
  KeySym keysym;
  std::int64_t keyCode;
  bool grabbed;
};

double percentile(std::vector<double> values, double p) {
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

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
  linuxdesktop::X11EventServices events(x11.get(), loop, [] { return std::optional<platform::Pid>(); });
  std::int64_t watched = -1;
  double arrived = 0;
  auto tap = events.createTap([&](std::uint32_t, const platform::KeyboardEvent& event) {
    if (event.keyCode != watched) return false;
    arrived = loop.now();
    return true;
  });
  if (!tap || !events.tapIsEnabled(*tap)) {
    std::fprintf(stderr, "no event tap\n");
    return 1;
  }

  const Mode modes[] = {{"observed", XK_a, 0, false}, {"grabbed+swallowed", XK_v, 9, true}};
  std::printf("%-18s %8s %8s %8s %8s %8s  (microseconds, %d presses and releases)\n", "key", "median", "p90", "p99",
              "max", "lost", presses);
  for (const Mode& mode : modes) {
    events.setSwallowableKeys(
        *tap, mode.grabbed ? std::vector<std::int64_t>{mode.keyCode} : std::vector<std::int64_t>{}, false);
    watched = mode.keyCode;
    KeyCode code = XKeysymToKeycode(other, mode.keysym);
    std::vector<double> latencies;
    int lost = 0;
    for (int i = 0; i < 2 * presses; ++i) {
      arrived = 0;
      double sent = loop.now();
      XTestFakeKeyEvent(other, code, i % 2 == 0, CurrentTime);
      XFlush(other);
      // Served as the program's loop serves it: blocking on the sources until one is ready.
      bool late = false;
      auto timeout = loop.after(1, [&] { late = true; });
      while (arrived == 0 && !late) g_main_context_iteration(nullptr, TRUE);
      timeout->cancel();
      if (arrived != 0)
        latencies.push_back((arrived - sent) * 1e6);
      else
        ++lost;
    }
    std::printf("%-18s %8.0f %8.0f %8.0f %8.0f %8d\n", mode.name, percentile(latencies, 0.5),
                percentile(latencies, 0.9), percentile(latencies, 0.99), percentile(latencies, 1.0), lost);
  }
  XCloseDisplay(other);
  return 0;
}
