/*
 * Hands out the shared session bus connection; each caller must unref what it gets.
 */
#include "platform/linux/accessibility/SessionBus.h"

#include <cstdlib>

namespace linuxdesktop {

DBusConnection* sessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
  // The error's details are dropped: callers learn of failure from null.
  dbus_error_free(&error);
  if (bus != nullptr) dbus_connection_set_exit_on_disconnect(bus, FALSE);
  return bus;
}

}  // namespace linuxdesktop
