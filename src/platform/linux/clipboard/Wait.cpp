/*
 * Blocks until a condition holds, dispatching X events between polls, and gives up at the idle
 * limit, the total limit or a lost connection.
 */
#include "platform/linux/clipboard/Wait.h"

#include <poll.h>

#include <algorithm>
#include <cmath>

namespace linuxdesktop::clipboard {

Patience until(Patience patience, double secondsLeft) {
  return {std::min(patience.idle, secondsLeft), std::min(patience.total, secondsLeft)};
}

bool EventWait::until(const std::function<bool()>& done, Patience patience) {
  double start = loop_.now();
  double lastActivity = start;
  std::uint64_t seen = activity_;
  for (;;) {
    x11_.dispatchPending();
    if (done()) return true;
    if (!x11_.alive()) return false;
    double now = loop_.now();
    if (activity_ != seen) {
      seen = activity_;
      lastActivity = now;
    }
    // With idle 0.5 and total 2, activity at 1.8 s ends the wait at 2.0, not 2.3.
    double left = std::min(lastActivity + patience.idle, start + patience.total) - now;
    if (left <= 0) return false;
    pollfd readable{ConnectionNumber(x11_.display()), POLLIN, 0};
    // Rounded up, since 0.4 ms cut to 0 would make the loop spin.
    poll(&readable, 1, static_cast<int>(std::ceil(left * 1000)));
  }
}

}  // namespace linuxdesktop::clipboard
