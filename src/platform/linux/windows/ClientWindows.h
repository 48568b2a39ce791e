#pragma once
// The client windows as the window server's list describes them: who owns
// each, on which layer it sits and where its frame is on the screen.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/linux/windows/Ewmh.h"

namespace linuxdesktop {

// Where a window is.
struct WindowPlace {
  WindowState state;
  bool onScreen = false;
  // Root coordinates of the client with the window manager's frame around
  // it: what the accessibility bus reports as the window's extents, and what
  // the user sees.
  platform::Rect frame;
};

struct ClientWindow {
  ::Window id = None;
  std::optional<platform::Pid> pid;
  std::int64_t layer = 0;
  bool desktop = false;  // the desktop itself, not a window of an application
  WindowPlace place;
};

struct WindowFilter {
  bool onScreenOnly = true;
  bool excludeDesktop = true;
};

class ClientWindows {
 public:
  explicit ClientWindows(const Ewmh& ewmh) : ewmh_(ewmh) {}

  // Absent when the window is gone.
  std::optional<WindowPlace> place(::Window window) const;
  std::optional<ClientWindow> describe(::Window window) const;
  // The managed windows that pass the filter, front to back; absent without
  // a window manager's list.
  std::optional<std::vector<ClientWindow>> frontToBack(WindowFilter filter) const;

 private:
  const Ewmh& ewmh_;
};

}  // namespace linuxdesktop
