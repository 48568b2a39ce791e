#pragma once
// Where a window sits among the window server's layers, in the numbers of
// the macOS window levels that the window matcher expects: the user's
// application windows are on layer 0, everything else is not.

#include <cstdint>

namespace linuxdesktop {

// _NET_WM_WINDOW_TYPE, the first one the window manager would understand.
enum class WindowType {
  normal, dialog, utility, desktop, dock, toolbar, menu, splash,
  dropdownMenu, popupMenu, tooltip, notification, combo, dnd
};

// The parts of _NET_WM_STATE that decide the layer and whether the window is seen.
struct WindowState {
  bool hidden = false;  // minimised, or otherwise not shown though mapped
  bool above = false;   // kept on top of the other windows
};

namespace layer {
inline constexpr std::int64_t desktop = -2147483623;  // below every window
inline constexpr std::int64_t normal = 0;
inline constexpr std::int64_t floating = 3;    // palettes, always-on-top windows
inline constexpr std::int64_t dock = 20;       // panels, docks, task bars
inline constexpr std::int64_t status = 25;     // notifications
inline constexpr std::int64_t popUpMenu = 101; // menus, tooltips, drag icons
}  // namespace layer

std::int64_t windowLayer(WindowType type, WindowState state);

}  // namespace linuxdesktop
