#pragma once
// libatspi, started on first use: the process starts without touching the
// desktop and runs on without one (every call then fails with an error code).
// D-Bus calls time out quickly, so a hung application cannot hold the main
// loop for long.

#include <atspi/atspi.h>

#include <string>
#include <unordered_map>

#include "platform/Accessibility.h"
#include "platform/linux/accessibility/AccessibilitySwitch.h"
#include "platform/linux/accessibility/AtspiReads.h"
#include "platform/linux/accessibility/FirstContact.h"
#include "platform/linux/accessibility/GlibHandles.h"
#include "platform/linux/accessibility/Stalls.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

class AtspiSession {
 public:
  // The D-Bus timeout of one call. libatspi waits up to twice as long before
  // it gives up, and then often answers with a made-up value instead of an
  // error: a call that took this long is taken for one that timed out.
  static constexpr int kTimeoutMs = 200;
  static constexpr double kTimedOutSeconds = 0.9 * kTimeoutMs / 1000.0;
  // How long an application that let a call time out is then left alone.
  static constexpr double kStallSeconds = 1.0;

  explicit AtspiSession(GlibMainLoop& loop);

  // Starts libatspi on the first call; false when there is no accessibility bus.
  bool ready();
  double now() { return loop_.now(); }
  AccessibilitySwitch& accessibilitySwitch() { return switch_; }
  Stalls& stalls() { return stalls_; }
  FirstContact& firstContact() { return firstContact_; }

  // The application of a process: the desktop child whose process it is,
  // remembered until forgotten (when it turns out gone).
  AX<GObjectPtr<AtspiAccessible>> application(base::Pid pid);
  void forgetApplication(base::Pid pid) { applications_.erase(pid); }
  AX<base::Pid> pidOf(AtspiAccessible* object);

 private:
  enum class State { untried, ready, unavailable };
  void reportState();

  GlibMainLoop& loop_;
  AccessibilitySwitch switch_{kTimeoutMs};
  Stalls stalls_{kStallSeconds};
  FirstContact firstContact_;
  State state_ = State::untried;
  GObjectPtr<AtspiAccessible> desktop_;
  std::unordered_map<base::Pid, GObjectPtr<AtspiAccessible>> applications_;
  std::unordered_map<std::string, base::Pid> pids_;  // by bus name: unique names are never reused
};

}  // namespace linuxdesktop
