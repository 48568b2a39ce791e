/*
 * Reads where a test application's window, entry and caret are, without going through the
 * accessibility service under test. libatspi gives the extents that the application reports, and
 * sway's tree gives the window's rectangle. What libatspi cannot give stays absent. A native
 * Wayland client's extents start at its own window, so a caller adds the window's origin before
 * comparing them with layout coordinates.
 */
#include "wayland/accessibility/IndependentReads.h"

#include <atspi/atspi.h>

#include "wayland/support/WaylandDesktop.h"

namespace waylandtest {

namespace {

std::optional<Extents> extentsOf(AtspiAccessible* object) {
  AtspiComponent* component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) return std::nullopt;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(component);
  if (rect == nullptr) return std::nullopt;
  Extents extents{rect->x, rect->y, rect->width, rect->height};
  g_free(rect);
  return extents;
}

std::optional<Extents> caretOf(AtspiAccessible* entry) {
  AtspiText* text = atspi_accessible_get_text_iface(entry);
  if (text == nullptr) return std::nullopt;
  // The caret offset names the character after it: at 4 in "placed here" the extents are those of
  // the "e".
  gint caret = atspi_text_get_caret_offset(text, nullptr);
  AtspiRect* rect = atspi_text_get_character_extents(text, caret, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(text);
  if (rect == nullptr) return std::nullopt;
  Extents extents{rect->x, rect->y, rect->width, rect->height};
  g_free(rect);
  return extents;
}

}  // namespace

FieldsExtents fieldsExtentsOf(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  FieldsExtents found;
  // The count is asked for again each round, as applications may come and go. The search goes on
  // after a match, so a later application with the same pid would replace what was found.
  for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr); ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (application == nullptr) continue;
    if (atspi_accessible_get_process_id(application, nullptr) == static_cast<guint>(pid)) {
      // Follows the first child at each level. A missing level leaves those below it null, so the
      // frame may be present without entry and caret.
      AtspiAccessible* frame = atspi_accessible_get_child_at_index(application, 0, nullptr);
      AtspiAccessible* filler = frame ? atspi_accessible_get_child_at_index(frame, 0, nullptr) : nullptr;
      AtspiAccessible* entry = filler ? atspi_accessible_get_child_at_index(filler, 0, nullptr) : nullptr;
      if (frame) found.frame = extentsOf(frame);
      if (entry) found.entry = extentsOf(entry);
      if (entry) found.caret = caretOf(entry);
      for (AtspiAccessible* object : {entry, filler, frame}) {
        if (object) g_object_unref(object);
      }
    }
    g_object_unref(application);
  }
  g_object_unref(desktop);
  return found;
}

std::optional<Extents> swayWindowRectOf(int pid) {
  nlohmann::json node = swayWindowOf(pid);
  if (!node.is_object() || !node.contains("rect") || !node.contains("window_rect")) return std::nullopt;
  const nlohmann::json& container = node["rect"];
  const nlohmann::json& inside = node["window_rect"];
  // window_rect is relative to rect: a container at 300,200 with an inside at 2,0 of 396x298 gives
  // 302,200 396x298. A missing number counts as 0.
  return Extents{container.value("x", 0) + inside.value("x", 0), container.value("y", 0) + inside.value("y", 0),
                 inside.value("width", 0), inside.value("height", 0)};
}

}  // namespace waylandtest
