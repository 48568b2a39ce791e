#pragma once
// Whether the window manager may give an X11 window the focus when it is
// clicked: the input hint of its WM_HINTS. With the hint False, a click
// reaches the window but the active window and its focused field stay.

#include <cstdint>

namespace vitrane {

// window: an X11 window id. False when there is no display, no such window,
// or the server refused; the process's own X error handlers never hear of it.
bool setTakesFocusOnClick(std::uint64_t window, bool takesFocus);

}  // namespace vitrane
