#pragma once
// What a window is to the user, from what the window manager says of it: the
// normal, dialog and utility windows of applications stand in the stack the
// user moves between, unless kept above it; everything else floats.

#include "platform/WindowServer.h"

namespace linuxdesktop {

// _NET_WM_WINDOW_TYPE, the first one the window manager would understand.
enum class WindowType {
  normal, dialog, utility, desktop, dock, toolbar, menu, splash,
  dropdownMenu, popupMenu, tooltip, notification, combo, dnd
};

// The parts of _NET_WM_STATE that decide the kind and whether the window is seen.
struct WindowState {
  bool hidden = false;  // minimised, or otherwise not shown though mapped
  bool above = false;   // kept on top of the other windows
};

platform::WindowKind windowKind(WindowType type, WindowState state);

}  // namespace linuxdesktop
