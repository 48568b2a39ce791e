/*
 * Makes a function that finds a window's origin from sway's window list, asking sway again only
 * when the last answer is too old. The list and its time are shared by copies of that function, so
 * they reuse one answer.
 */
#include "platform/wayland/accessibility/SwayExtentsOrigin.h"

#include <memory>

#include "platform/wayland/accessibility/ScreenOffset.h"

namespace waylanddesktop {

namespace {

// sway's windows as it last told them, a no answer included.
struct RecentWindows {
  std::optional<std::vector<sway::SwayWindow>> windows;
  std::optional<double> askedAt;
};

}  // namespace

linuxdesktop::ExtentsOrigin swayExtentsOrigin(sway::SwayWindows& windows, platform::MainLoop& loop) {
  return [&windows, &loop, recent = std::make_shared<RecentWindows>()](
             base::Pid pid, const linuxdesktop::FrameRead& frame) -> std::optional<base::Point> {
    double now = loop.now();
    // With the limit at 0.05, a list asked for at 10.00 serves a read at 10.03, and one at 10.06
    // asks again.
    if (!recent->askedAt || now - *recent->askedAt > kSwayTreeSeconds) {
      recent->windows = windows.list();
      recent->askedAt = now;
    }
    if (!recent->windows) return std::nullopt;
    return screenOffset(*recent->windows, pid, frame);
  };
}

}  // namespace waylanddesktop
