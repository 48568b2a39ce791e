/*
 * Connects the AT-SPI service to the compositor through two callbacks, one for the process in
 * front and one for window origins. The service asks frontmost_, which in turn searches through
 * the service's own session.
 */
#include "platform/wayland/accessibility/WaylandAccessibility.h"

#include "platform/wayland/accessibility/SwayExtentsOrigin.h"

namespace waylanddesktop {

namespace {

linuxdesktop::ExtentsOrigin extentsOrigin(sway::SwayWindows* sway, platform::MainLoop& loop) {
  if (sway != nullptr) return swayExtentsOrigin(*sway, loop);
  // Absent means unknown; a zero point would claim that the extents already are layout
  // coordinates.
  return [](base::Pid, const linuxdesktop::FrameRead&) -> std::optional<base::Point> { return std::nullopt; };
}

std::function<std::optional<int>()> compositorFocus(sway::SwayWindows* sway) {
  // An empty function sends pid() straight to the search for an active frame.
  if (sway == nullptr) return nullptr;
  return [sway]() -> std::optional<int> {
    auto focused = sway->focused();
    return focused ? std::optional(focused->pid) : std::nullopt;
  };
}

}  // namespace

// frontmost_ is asked only once a read runs, after both are made.
WaylandAccessibility::WaylandAccessibility(linuxdesktop::GlibMainLoop& loop, sway::SwayWindows* sway)
    : accessibility_(loop, [this] { return frontmost_.pid(); }, extentsOrigin(sway, loop)),
      frontmost_(accessibility_.session(), compositorFocus(sway)) {}

}  // namespace waylanddesktop
