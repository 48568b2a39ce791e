/*
 * Describes client windows by combining Xlib's geometry with the properties that Ewmh reads. The
 * front-to-back list calls describe for each stacked window, and describe builds on place, which
 * is absent once the window cannot be queried.
 */
#include "platform/linux/windows/ClientWindows.h"

#include <ranges>

namespace linuxdesktop {

std::optional<WindowPlace> ClientWindows::place(::Window window) const {
  Display* display = ewmh_.display();
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  // The position in the attributes is relative to the parent, which may be the window manager's
  // frame, so the client's corner is translated to the root instead.
  int x = 0, y = 0;
  ::Window child = None;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return std::nullopt;
  auto [left, right, top, bottom] = ewmh_.frameExtents(window);
  WindowPlace out;
  out.state = ewmh_.state(window);
  // A minimised window or one on another desktop is unmapped by the window manager.
  out.onScreen = attributes.map_state == IsViewable && !out.state.hidden;
  // A client at (100, 130) of 800x600 with extents 2, 2, 30, 2 gives a frame at (98, 100) of
  // 804x632.
  out.frame = {{static_cast<double>(x - left), static_cast<double>(y - top)},
               {static_cast<double>(attributes.width + left + right),
                static_cast<double>(attributes.height + top + bottom)}};
  return out;
}

std::optional<ClientWindow> ClientWindows::describe(::Window window) const {
  auto where = place(window);
  if (!where) return std::nullopt;
  WindowType type = ewmh_.windowType(window);
  return ClientWindow{window, ewmh_.pid(window), windowKind(type, where->state), type == WindowType::desktop, *where};
}

std::optional<std::vector<ClientWindow>> ClientWindows::onScreenFrontToBack() const {
  auto stacking = ewmh_.clientStacking();
  if (!stacking) return std::nullopt;
  std::vector<ClientWindow> out;
  // The list runs bottom to top, hence the reversal. A window that closes during the walk is
  // skipped.
  for (::Window window : *stacking | std::views::reverse) {
    auto described = describe(window);
    if (!described || !described->place.onScreen || described->desktop) continue;
    out.push_back(*described);
  }
  return out;
}

}  // namespace linuxdesktop
