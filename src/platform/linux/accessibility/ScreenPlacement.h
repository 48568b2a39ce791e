#pragma once
// Where AT-SPI's screen coordinates stand on the desktop. On X11 they are the
// screen's own. A Wayland compositor tells a native client nothing of where
// its window is, so the toolkit reports extents relative to the window (its
// frame at 0, 0): the backend, which asks the compositor, says where that
// origin lies, or that nobody knows.

#include <functional>
#include <optional>

#include "platform/linux/accessibility/AtspiReads.h"
#include "platform/linux/accessibility/AtspiSession.h"

namespace linuxdesktop {

// A window as AT-SPI shows it: its frame (the application's child that holds
// an object), of this size, ACTIVE or not (its window has the keyboard).
struct WindowFrame {
  base::Size size;
  bool active = false;
};
// Reads the frame of the object being placed; absent when it cannot.
using FrameRead = std::function<std::optional<WindowFrame>()>;

// Where, in the desktop's coordinates, the screen extents of the window of
// process pid that frame shows have their origin; absent when the window's
// place is not known. The frame costs calls to the application: read it only
// to tell several windows of the process apart.
using ExtentsOrigin = std::function<std::optional<base::Point>(base::Pid pid, const FrameRead& frame)>;

class ScreenPlacement {
 public:
  // Without an origin the extents are the desktop's coordinates already.
  ScreenPlacement(AtspiSession& session, ExtentsOrigin origin) : session_(session), origin_(std::move(origin)) {}

  // A point or rectangle of object's screen extents in the desktop's
  // coordinates; -25212 (no value) when its window's place is not known.
  AX<platform::AXValue> placed(AtspiAccessible* object, AX<platform::AXValue> value);

 private:
  AtspiSession& session_;
  ExtentsOrigin origin_;
};

}  // namespace linuxdesktop
