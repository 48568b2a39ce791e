/*
 * Reads and sets one boolean D-Bus property through libdbus. Both enabled() and enable() go
 * through call(), which builds the message, sends it and blocks for the reply on the connection
 * that bus() keeps or renews. A null reply stands for every kind of failure, and the two public
 * calls turn it into kAXErrorFailure.
 */
#include "platform/linux/accessibility/AccessibilitySwitch.h"

#include "platform/linux/accessibility/SessionBus.h"

namespace linuxdesktop {

namespace {

// Pointers rather than arrays, because libdbus takes a string argument as the address of a char
// pointer.
constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kIsEnabled = "IsEnabled";

}  // namespace

AccessibilitySwitch::~AccessibilitySwitch() {
  if (bus_ != nullptr) dbus_connection_unref(bus_);
}

void AccessibilitySwitch::connect() { bus(); }

DBusConnection* AccessibilitySwitch::bus() {
  // A lost connection is replaced on the next use. If none can be had, bus_ stays null and the
  // following call tries again.
  if (bus_ != nullptr && dbus_connection_get_is_connected(bus_)) return bus_;
  if (bus_ != nullptr) dbus_connection_unref(bus_);
  bus_ = sessionBus();
  return bus_;
}

// Properties.Get or Properties.Set (of true) on the switch; the reply, or null.
DBusMessage* AccessibilitySwitch::call(const char* method, bool withValue) {
  DBusConnection* connection = bus();
  if (connection == nullptr) return nullptr;
  DBusMessage* message = dbus_message_new_method_call(kLauncher, kLauncherPath, kProperties, method);
  if (message == nullptr) return nullptr;
  DBusMessageIter arguments;
  dbus_message_iter_init_append(message, &arguments);
  bool built = dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &kStatus) &&
               dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &kIsEnabled);
  // Set takes a third argument, the new value wrapped in a variant, so its signature is ssv where
  // that of Get is ss.
  if (built && withValue) {
    DBusMessageIter variant;
    // libdbus reads a full dbus_bool_t through the pointer; a C++ bool would be too small.
    dbus_bool_t on = TRUE;
    built = dbus_message_iter_open_container(&arguments, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant) &&
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &on) &&
            dbus_message_iter_close_container(&arguments, &variant);
  }
  DBusMessage* reply = nullptr;
  if (built) {
    DBusError error;
    dbus_error_init(&error);
    // Blocks for up to timeoutMs_. An error reply also comes back as null, with its text in error,
    // which has to be freed.
    reply = dbus_connection_send_with_reply_and_block(connection, message, timeoutMs_, &error);
    dbus_error_free(&error);
  }
  dbus_message_unref(message);
  return reply;
}

// Keeps "off" apart from "unknown": false is returned only when a boolean was really read.
std::expected<bool, platform::AXError> AccessibilitySwitch::enabled() {
  DBusMessage* reply = call("Get", false);
  if (reply == nullptr) return std::unexpected(platform::kAXErrorFailure);
  DBusMessageIter iterator, variant;
  dbus_bool_t on = FALSE;
  bool read =
      dbus_message_iter_init(reply, &iterator) && dbus_message_iter_get_arg_type(&iterator) == DBUS_TYPE_VARIANT;
  if (read) {
    dbus_message_iter_recurse(&iterator, &variant);
    // Checked before reading, since get_basic writes whatever type the reply holds into on.
    read = dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN;
    if (read) dbus_message_iter_get_basic(&variant, &on);
  }
  // The boolean has been copied into on, so the reply is no longer needed.
  dbus_message_unref(reply);
  if (!read) return std::unexpected(platform::kAXErrorFailure);
  return on != FALSE;
}

// Success means that the launcher answered the Set; the property is not read back.
platform::AXError AccessibilitySwitch::enable() {
  DBusMessage* reply = call("Set", true);
  if (reply == nullptr) return platform::kAXErrorFailure;
  dbus_message_unref(reply);
  return platform::kAXErrorSuccess;
}

}  // namespace linuxdesktop
