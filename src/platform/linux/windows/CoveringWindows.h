#pragma once
// What covers a window on the screen: every viewable window the X server
// stacks above the window's top-level one (the window manager's frame around
// it), whoever owns it: other applications' windows, override-redirect
// popups and menus, notifications. A shaped window counts as its bounding
// rectangle, so a little too much is covered rather than too little.
//
// On an XCB connection of its own, whose requests for every window above are
// all sent before the first answer is awaited: two round trips, however many
// windows there are (Xlib would wait twice for each of them).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/linux/windows/RootPicture.h"

namespace linuxdesktop {

class CoveringWindows {
 public:
  // Absent when the display cannot be opened.
  static std::unique_ptr<CoveringWindows> open(const std::string& displayName);
  ~CoveringWindows();
  CoveringWindows(const CoveringWindows&) = delete;
  CoveringWindows& operator=(const CoveringWindows&) = delete;

  bool alive() const { return xcb_connection_has_error(connection_) == 0; }

  // The parts of area (root coordinates) that windows above the window
  // cover; absent when the window is no longer there.
  std::optional<std::vector<ScreenArea>> over(xcb_window_t window, const ScreenArea& area);

 private:
  CoveringWindows(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}
  // The child of the root that holds the window; absent when it is gone.
  std::optional<xcb_window_t> topLevelOf(xcb_window_t window);

  xcb_connection_t* connection_;
  xcb_window_t root_;
  // The window last asked about, and its top-level window: a frame stays put.
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t topLevel_ = XCB_NONE;
};

}  // namespace linuxdesktop
