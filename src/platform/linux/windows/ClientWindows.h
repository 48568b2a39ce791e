#pragma once
// The client windows as the window server's list describes them: who owns
// each, what kind of window it is and where its frame is on the screen.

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
  base::Rect frame;
};

struct ClientWindow {
  ::Window id = None;
  std::optional<base::Pid> pid;
  platform::WindowKind kind = platform::WindowKind::application;
  bool desktop = false;  // the desktop itself, not a window of an application
  WindowPlace place;
};


class ClientWindows {
 public:
  explicit ClientWindows(const Ewmh& ewmh) : ewmh_(ewmh) {}

  // Absent when the window is gone.
  std::optional<WindowPlace> place(::Window window) const;
  std::optional<ClientWindow> describe(::Window window) const;
  // The managed windows on screen but the desktop, front to back; absent
  // without a window manager's list.
  std::optional<std::vector<ClientWindow>> onScreenFrontToBack() const;

 private:
  const Ewmh& ewmh_;
};

}  // namespace linuxdesktop
