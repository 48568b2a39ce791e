/*
 * Looks at the running session and keeps what it finds. detect connects to the compositor first
 * and gives up without it, then gathers the registry's interface names, sway's socket path and the
 * bus names into SessionFacts, from which the family is derived. The bus and the socket are
 * optional: without them their facts stay empty or false and detection goes on. Later, offers asks
 * the same connection by interface name.
 */
#include "platform/wayland/session/WaylandSession.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/linux/accessibility/SessionBus.h"

namespace waylanddesktop {

namespace {

// The session bus's names, or none when it does not answer within a moment.
std::vector<std::string> busNames() {
  std::vector<std::string> names;
  DBusConnection* bus = linuxdesktop::sessionBus();
  if (bus == nullptr) return names;
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "ListNames");
  DBusError error;
  dbus_error_init(&error);
  // Blocks for at most 200 ms; a null reply leaves the list empty, just as having no bus does.
  DBusMessage* reply = call ? dbus_connection_send_with_reply_and_block(bus, call, 200, &error) : nullptr;
  dbus_error_free(&error);
  if (call) dbus_message_unref(call);
  DBusMessageIter iter;
  DBusMessageIter array;
  if (reply && dbus_message_iter_init(reply, &iter) && dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_ARRAY) {
    dbus_message_iter_recurse(&iter, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
      const char* name = nullptr;
      dbus_message_iter_get_basic(&array, &name);
      // A leading colon marks the unique name the bus gives each connection, such as :1.42, which
      // identifies no service. The string belongs to the reply, so it is copied before the reply
      // is released.
      if (name != nullptr && name[0] != ':') names.emplace_back(name);
      dbus_message_iter_next(&array);
    }
  }
  if (reply) dbus_message_unref(reply);
  dbus_connection_unref(bus);
  return names;
}

std::optional<std::string> swaySocketPath() {
  const char* path = std::getenv("SWAYSOCK");
  struct stat info {};
  // The variable alone proves little, so the path must also exist and be a socket; nothing
  // connects to it here.
  if (path == nullptr || stat(path, &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
  return std::string(path);
}

}  // namespace

std::unique_ptr<WaylandSession> WaylandSession::detect() {
  auto connection = WaylandConnection::connect();
  if (!connection) return nullptr;
  SessionFacts facts;
  for (const Global& global : connection->globals()) facts.globals.push_back(global.interface);
  auto sway = swaySocketPath();
  facts.swaySocket = sway.has_value();
  facts.busNames = busNames();
  CompositorFamily family = compositorFamily(facts);
  return std::unique_ptr<WaylandSession>(new WaylandSession(std::move(connection), family, std::move(sway)));
}

bool WaylandSession::offers(Protocol protocol) const {
  switch (protocol) {
    case Protocol::virtualKeyboard: return connection_->has("zwp_virtual_keyboard_manager_v1");
    case Protocol::dataControl: return connection_->has("zwlr_data_control_manager_v1");
    case Protocol::screencopy: return connection_->has("zwlr_screencopy_manager_v1");
    case Protocol::foreignToplevel: return connection_->has("zwlr_foreign_toplevel_manager_v1");
  }
  return false;
}

}  // namespace waylanddesktop
