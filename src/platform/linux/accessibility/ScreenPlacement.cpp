/*
 * Shifts points and rectangles from an object's screen extents by the origin that the backend's
 * callback gives for its window. Errors, and all values when there is no callback, pass through
 * unchanged.
 */
#include "platform/linux/accessibility/ScreenPlacement.h"

#include "platform/linux/accessibility/ElementAttributes.h"

namespace linuxdesktop {

using platform::AXValue;
using platform::kAXErrorNoValue;

namespace {

std::optional<WindowFrame> frameOf(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiAccessible>> window = windowOf(object);
  if (!window) return std::nullopt;
  GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(window->get()));
  if (!component) return std::nullopt;
  GErrorSlot error;
  GMemoryPtr<AtspiPoint> size(atspi_component_get_size(component.get(), error.out()));
  // A negative size is taken as no frame at all, like a failed call.
  if (error || !size || size->x < 0 || size->y < 0) return std::nullopt;
  AX<GObjectPtr<AtspiStateSet>> states = statesOf(window->get());
  if (!states) return std::nullopt;
  return WindowFrame{{static_cast<double>(size->x), static_cast<double>(size->y)},
                     has(states->get(), ATSPI_STATE_ACTIVE)};
}

}  // namespace

AX<AXValue> ScreenPlacement::placed(AtspiAccessible* object, AX<AXValue> value) {
  if (!value || !origin_) return value;
  AX<base::Pid> pid = session_.pidOf(object);
  if (!pid) return axError(pid.error());
  // The frame is read only if the callback asks for it, and object is borrowed, so the reader must
  // not be kept beyond this call.
  std::optional<base::Point> origin = origin_(*pid, [object] { return frameOf(object); });
  if (!origin) return axError(kAXErrorNoValue);
  // With the origin at (100, 50), the point (10, 20) becomes (110, 70); a rectangle keeps its
  // size.
  auto moved = [&](base::Point point) { return base::Point{point.x + origin->x, point.y + origin->y}; };
  if (const auto* point = value->get<base::Point>()) return AXValue(moved(*point));
  if (const auto* rect = value->get<base::Rect>()) return AXValue(base::Rect{moved(rect->origin), rect->size});
  return value;
}

}  // namespace linuxdesktop
