#pragma once
// Bounded waits for the answers of other clients. The main loop is blocked
// meanwhile, but the connection is not: every event read is dispatched to
// every handler, so our own selection keeps being served while we wait.

#include <cstdint>
#include <functional>

#include "platform/Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

// How long to wait: idle seconds without any clipboard traffic, and total.
struct Patience {
  double idle;
  double total;
};

// Reading the clipboard before a paste blocks the main loop, so one snapshot
// (its TARGETS and every target's data) has one deadline as well as a
// patience per target. Real owners answer a target in 1 to 4 ms (GTK,
// Chromium); xclip hands over 70 MB in increments in about 0.4 s, more than
// a snapshot may hold. An owner slower than this is read as unreadable, and
// the paste takes its fallback.
inline constexpr double kSnapshotSeconds = platform::Pasteboard::snapshotSeconds;
inline constexpr Patience kTargetPatience{0.5, kSnapshotSeconds};
// The server answers at once.
inline constexpr Patience kServerPatience{1.0, 1.0};

// patience, cut to what is left before a deadline.
Patience until(Patience patience, double secondsLeft);

class EventWait {
 public:
  EventWait(X11Connection& x11, GlibMainLoop& loop) : x11_(x11), loop_(loop) {}

  // Dispatches events until done() holds; false when patience ran out or the
  // connection broke.
  bool until(const std::function<bool()>& done, Patience patience);
  // Clipboard traffic: keeps a patient wait going.
  void noteActivity() { ++activity_; }

 private:
  X11Connection& x11_;
  GlibMainLoop& loop_;
  std::uint64_t activity_ = 0;
};

}  // namespace linuxdesktop::clipboard
