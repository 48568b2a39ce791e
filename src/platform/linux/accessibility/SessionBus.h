#pragma once
// The shared connection to the session bus, as this process may use it:
// only when the environment names a bus (libdbus would otherwise launch a
// bus daemon of its own), and made so that losing it cannot end the process.

#include <dbus/dbus.h>

namespace linuxdesktop {

// A new reference to the connection, or null; connected again after a loss.
DBusConnection* sessionBus();

}  // namespace linuxdesktop
