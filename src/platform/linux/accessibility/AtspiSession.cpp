#include "platform/linux/accessibility/AtspiSession.h"

#include "base/log/Log.h"

namespace linuxdesktop {

namespace {

// Applications remembered at most; more than a desktop runs at once.
constexpr std::size_t kRemembered = 256;

}  // namespace

AtspiSession::AtspiSession(GlibMainLoop& loop) : loop_(loop) {}

bool AtspiSession::ready() {
  if (state_ == State::untried) {
    state_ = State::unavailable;
    switch_.connect();
    // No grace period for starting applications: their calls time out like any other.
    atspi_set_timeout(kTimeoutMs, -1);
    // 0 started it, 1 someone in this process did; anything else: no bus, and
    // libatspi must not be called again.
    if (atspi_init() <= 1) {
      desktop_.reset(atspi_get_desktop(0));
      if (desktop_) state_ = State::ready;
    }
    reportState();
  }
  return state_ == State::ready;
}

// Said once, when accessibility is first used.
void AtspiSession::reportState() {
  if (state_ != State::ready) {
    base::logging::warning("the accessibility bus (AT-SPI) cannot be reached: capture and insertion fail; run the "
                           "program in the desktop session, with at-spi2-core installed");
  } else if (switch_.enabled() == false) {
    base::logging::warning("accessibility is switched off on this desktop: applications may hide their text fields; "
                           "switch it on (gsettings set org.gnome.desktop.interface toolkit-accessibility true)");
  }
}

AX<base::Pid> AtspiSession::pidOf(AtspiAccessible* object) {
  std::string busName = busNameOf(object);
  if (busName.empty()) return axError(platform::kAXErrorInvalidUIElement);
  auto known = pids_.find(busName);
  if (known != pids_.end()) return known->second;
  GErrorSlot error;
  guint pid = atspi_accessible_get_process_id(object, error.out());
  if (error) return axError(platform::kAXErrorInvalidUIElement);
  if (pids_.size() >= kRemembered) pids_.clear();
  pids_.emplace(std::move(busName), static_cast<base::Pid>(pid));
  return static_cast<base::Pid>(pid);
}

AX<GObjectPtr<AtspiAccessible>> AtspiSession::application(base::Pid pid) {
  if (auto known = applications_.find(pid); known != applications_.end()) {
    return retained(known->second.get());
  }
  GErrorSlot error;
  gint count = atspi_accessible_get_child_count(desktop_.get(), error.out());
  if (error) return axError(platform::kAXErrorFailure);
  for (gint i = 0; i < count; ++i) {
    GErrorSlot childError;
    GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(desktop_.get(), i, childError.out()));
    if (child && pidOf(child.get()) == pid) {
      // Applications that exited stay until their pid is asked for again: start over now and then.
      if (applications_.size() >= kRemembered) applications_.clear();
      applications_.emplace(pid, retained(child.get()));
      return child;
    }
  }
  return axError(platform::kAXErrorInvalidUIElement);
}

}  // namespace linuxdesktop
