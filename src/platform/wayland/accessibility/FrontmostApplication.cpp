/*
 * Finds the process in front by asking the compositor first and, failing an answer, searching the
 * AT-SPI tree from the desktop through the applications to their frames. The first active frame
 * whose application has a known process decides.
 */
#include "platform/wayland/accessibility/FrontmostApplication.h"

namespace waylanddesktop {

namespace {

using linuxdesktop::GObjectPtr;

bool active(AtspiAccessible* frame) {
  GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(frame));
  return states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE);
}

}  // namespace

std::optional<int> FrontmostApplication::pid() {
  // The function may be empty, and calling an empty std::function throws.
  if (compositorFocus_) {
    if (auto focused = compositorFocus_()) return focused;
  }
  return pidWithActiveFrame();
}

std::optional<int> FrontmostApplication::pidWithActiveFrame() {
  if (!session_.ready()) return std::nullopt;
  GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
  if (!desktop) return std::nullopt;
  int applications = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (int i = 0; i < applications; ++i) {
    GObjectPtr<AtspiAccessible> application(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
    // The count may be out of date by the time a child is fetched, so a null child is skipped.
    if (!application) continue;
    int frames = atspi_accessible_get_child_count(application.get(), nullptr);
    for (int j = 0; j < frames; ++j) {
      GObjectPtr<AtspiAccessible> frame(atspi_accessible_get_child_at_index(application.get(), j, nullptr));
      if (!frame || !active(frame.get())) continue;
      auto pid = session_.pidOf(application.get());
      // An active frame without a known process does not end the search.
      if (pid) return *pid;
    }
  }
  return std::nullopt;
}

}  // namespace waylanddesktop
