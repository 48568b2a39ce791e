#pragma once
// The windows in sway's tree (get_tree), with what the window rules use: the
// process, the application's identifier (a native client's app_id, an X
// client's WM_CLASS class), the shell, the window's own area and its frame in
// layout coordinates, the focus. Titles are left out: they are the user's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace waylanddesktop::sway {

enum class Shell { xdgShell, xwayland };

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct SwayWindow {
  std::int64_t id = 0;  // the container's, which commands name as con_id
  int pid = 0;
  std::string appId;
  Shell shell = Shell::xdgShell;
  Rect rect;            // the window without sway's border and title bar
  bool focused = false;
  bool visible = false;
  bool floating = false;
  Rect frame{};         // the window with sway's border and title bar: the container's whole area
  friend bool operator==(const SwayWindow&, const SwayWindow&) = default;
};

// Every window of the tree, the visible ones first, front to back as sway
// stacks them: floating windows above tiled ones, the focused one first, the
// other floating ones from the last raised (sway lists them bottom to top).
std::vector<SwayWindow> windowsOf(const nlohmann::json& tree);

// A window event's container ("new", "focus", "close"...); absent when the
// event names none. Its frame counts its own title bar only: the event tells
// nothing of a stacked container's other windows.
std::optional<SwayWindow> windowOfEvent(const nlohmann::json& event);

}  // namespace waylanddesktop::sway
