#include "platform/linux/accessibility/FirstContact.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

namespace linuxdesktop {

namespace {

// Bus names are never reused: the set is only emptied now and then.
constexpr std::size_t kRemembered = 256;

}  // namespace

bool FirstContact::reach(const std::string& busName) {
  if (busName.empty() || tried_.contains(busName)) return true;
  if (tried_.size() >= kRemembered) tried_.clear();
  tried_.insert(busName);
  DBusConnection* bus = atspi_get_a11y_bus();
  if (bus == nullptr) return true;
  // The application answers a ping once it is done with what came before:
  // building its tree for us.
  DBusMessage* ping = dbus_message_new_method_call(busName.c_str(), "/org/a11y/atspi/accessible/root",
                                                   "org.freedesktop.DBus.Peer", "Ping");
  if (ping == nullptr) return true;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, ping, kPatienceMs, &error);
  dbus_message_unref(ping);
  bool answered = reply != nullptr;
  if (reply != nullptr) dbus_message_unref(reply);
  // An error reply is an answer too: the application is there.
  if (dbus_error_is_set(&error)) {
    answered = !dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) && !dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT);
    dbus_error_free(&error);
  }
  return answered;
}

}  // namespace linuxdesktop
