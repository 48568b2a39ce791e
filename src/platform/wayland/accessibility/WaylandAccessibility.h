#pragma once
// The accessibility service of a Wayland desktop: AT-SPI, as on X11, told by
// the compositor which application is in front and where native windows
// stand (their toolkits report extents relative to the window).

#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "platform/wayland/accessibility/FrontmostApplication.h"
#include "platform/wayland/sway/SwayWindows.h"

namespace waylanddesktop {

class WaylandAccessibility {
 public:
  // sway: the compositor's windows, which must outlive this; null on a
  // compositor that tells neither: the application whose frame is ACTIVE is
  // then in front, and no window's place is known (nothing tells native
  // windows from Xwayland ones either).
  WaylandAccessibility(linuxdesktop::GlibMainLoop& loop, sway::SwayWindows* sway);
  WaylandAccessibility(const WaylandAccessibility&) = delete;
  WaylandAccessibility& operator=(const WaylandAccessibility&) = delete;

  platform::Accessibility& service() { return accessibility_; }

 private:
  linuxdesktop::AtspiAccessibility accessibility_;
  FrontmostApplication frontmost_;
};

}  // namespace waylanddesktop
