/*
 * Sets up XInput and XKB on a connection and returns the number by which its caller recognises
 * their events.
 */
#include "platform/linux/keyboard/KeyboardExtensions.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

namespace linuxdesktop {

int xinputOpcode(X11Connection& x11) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(x11.display(), "XInputExtension", &opcode, &event, &error)) return -1;
  int major = 2, minor = 2;
  Status status = BadRequest;
  // The server's version overwrites the one asked for: 2.0 leaves minor at 0 and is turned down.
  x11.trapReplyErrors([&] { status = XIQueryVersion(x11.display(), &major, &minor); });
  return status == Success && major == 2 && minor >= 2 ? opcode : -1;
}

int selectKeymapChanges(X11Connection& x11) {
  int opcode = 0, eventBase = -1, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(x11.display(), &opcode, &eventBase, &error, &major, &minor)) return -1;
  constexpr unsigned kKeymapChanges = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
  // The first mask names the bits to change, the second their new values.
  XkbSelectEvents(x11.display(), XkbUseCoreKbd, kKeymapChanges, kKeymapChanges);
  return eventBase;
}

}  // namespace linuxdesktop
