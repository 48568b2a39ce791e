/*
 * Looks a process up among the applications on the accessibility bus and reads the screen
 * rectangle of its first child that has the frame role and yields extents. accessibleFrameExtents
 * matches the pid, then frameExtents walks that application's children. When nothing matches the
 * result is empty, so a caller can poll until the bus has caught up.
 */
#include "desktop/windows/AccessibleExtents.h"

#include <atspi/atspi.h>

namespace windowstest {

namespace {

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

std::optional<base::Rect> frameExtents(AtspiAccessible* application) {
  for (gint i = 0, n = atspi_accessible_get_child_count(application, nullptr); i < n; ++i) {
    Accessible child(atspi_accessible_get_child_at_index(application, i, nullptr));
    if (!child || atspi_accessible_get_role(child.get(), nullptr) != ATSPI_ROLE_FRAME) continue;
    std::unique_ptr<AtspiComponent, Unref> component(atspi_accessible_get_component_iface(child.get()));
    if (!component) continue;
    AtspiRect* rect = atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr);
    if (rect == nullptr) continue;
    base::Rect out{{double(rect->x), double(rect->y)}, {double(rect->width), double(rect->height)}};
    // The rectangle is a plain allocation, not a GObject, so Unref cannot own it; its numbers are
    // copied out first.
    g_free(rect);
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::optional<base::Rect> accessibleFrameExtents(pid_t pid) {
  atspi_init();
  Accessible desktop(atspi_get_desktop(0));
  for (gint i = 0, n = atspi_accessible_get_child_count(desktop.get(), nullptr); i < n; ++i) {
    Accessible application(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
    if (application && atspi_accessible_get_process_id(application.get(), nullptr) == static_cast<guint>(pid))
      return frameExtents(application.get());
  }
  return std::nullopt;
}

}  // namespace windowstest
