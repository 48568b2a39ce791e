#pragma once
// The accessibility service of a Wayland desktop: AT-SPI, as on X11, told by
// the compositor which application is in front and where native windows
// stand (their toolkits report extents relative to the window).

#include <optional>

#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "platform/wayland/accessibility/FrontmostApplication.h"
#include "platform/wayland/sway/SwayWindows.h"

namespace waylanddesktop {

class WaylandAccessibility {
 public:
  // sway: the compositor's windows, which must outlive this; null on a
  // compositor that tells neither: the application whose frame is ACTIVE is
  // then in front, and no native window's place is known.
  WaylandAccessibility(linuxdesktop::GlibMainLoop& loop, sway::SwayWindows* sway);
  WaylandAccessibility(const WaylandAccessibility&) = delete;
  WaylandAccessibility& operator=(const WaylandAccessibility&) = delete;

  platform::Accessibility& service() { return accessibility_; }
  // The process in front, for the other services that need to know it.
  std::optional<base::Pid> frontmostPid() { return frontmost_.pid(); }

 private:
  linuxdesktop::AtspiAccessibility accessibility_;
  FrontmostApplication frontmost_;
};

}  // namespace waylanddesktop
