#pragma once
// What the X11 tap hands its decisions thread: a key event, or the news that
// the tap was lost. X11Keyboard turns them into the seam's key events
// and losses.

#include <cstdint>
#include <functional>

#include "base/keys/Keys.h"

namespace linuxdesktop {

enum class TapEventType { keyDown, keyUp, flagsChanged, lostByTimeout, lostByGrab };

struct TapEvent {
  TapEventType type = TapEventType::keyDown;
  keys::KeyCode keyCode = 0;
  keys::Flags flags = 0;
  bool autorepeat = false;
};

// Answers true to swallow the event.
using TapCallback = std::function<bool(const TapEvent& event)>;

}  // namespace linuxdesktop
