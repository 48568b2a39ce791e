#pragma once
// The grabs that let the tap keep keys from the applications. X can hold a
// key back only if it was grabbed before it was pressed: the tap grabs the
// keys it may swallow passively, in synchronous mode, so that each press
// waits for its answer; a recording grabs the whole keyboard.

#include <set>

#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class KeyGrabs {
 public:
  explicit KeyGrabs(X11Connection& x11) : x11_(x11) {}

  // Holds passive grabs on exactly these keycodes, with any modifiers, on
  // exactly these windows. False when a window that is there would not let
  // a key be grabbed with a single combination of modifiers.
  bool grabKeys(const std::set<KeyCode>& codes, const std::set<::Window>& windows);
  bool holdsKey(KeyCode code) const { return keys_.contains(code); }

  // False when another client holds the keyboard.
  bool grabKeyboard();
  void ungrabKeyboard();

  void releaseAll();

 private:
  enum class Outcome { taken, refused, gone };
  Outcome grab(::Window window, KeyCode code);

  X11Connection& x11_;
  std::set<KeyCode> keys_;
  std::set<::Window> windows_;
  bool keyboard_ = false;
};

}  // namespace linuxdesktop
