#pragma once
// Bounded waits for the answers of other clients. The main loop is blocked
// meanwhile, but the connection is not: every event read is dispatched to
// every handler, so our own selection keeps being served while we wait.

#include <cstdint>
#include <functional>

#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/base/X11Connection.h"

namespace linuxdesktop::clipboard {

// How long to wait: idle seconds without any clipboard traffic, and total.
struct Patience {
  double idle;
  double total;
};

// An owner answers within a second or not at all; a large transfer may take
// longer as long as it keeps moving.
inline constexpr Patience kAnswerPatience{1.0, 10.0};
// The server answers at once.
inline constexpr Patience kServerPatience{1.0, 1.0};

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
