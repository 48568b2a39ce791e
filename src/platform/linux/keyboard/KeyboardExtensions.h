#pragma once
// The X extensions the keyboard services stand on, as each connection
// that uses them sets them up.

#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

// The major opcode of XInput 2.2 (raw events reach us while other clients
// grab the keyboard), or -1 without it.
int xinputOpcode(X11Connection& x11);

// Asks for XKB's notices of keymap changes on the connection; the event
// base they come with, or -1 without XKB.
int selectKeymapChanges(X11Connection& x11);

}  // namespace linuxdesktop
