/*
 * Answers permission questions by asking the accessibility bus launcher over D-Bus, as the
 * desktop's accessibility switch stands in for a per-process grant. Asking with a prompt shows no
 * dialog: it turns the switch on and then reads it back through isProcessTrusted(). Failures along
 * the way count as not trusted. Login items are handled apart from this, by showing the autostart
 * folder in a file manager.
 */
#include "platform/linux/LinuxPermissions.h"

#include <string>

#include <gio/gio.h>

namespace linuxdesktop {

namespace {

// Bounds each call, not the whole check: isProcessTrusted() makes up to two blocking calls, so
// about one second, and the prompting variant three.
constexpr int callTimeoutMs = 500;

// The session bus, or null (with no session there is no accessibility either).
GDBusConnection* sessionBus() {
  // The connection comes with a reference of its own, which each caller drops when done.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  return bus;
}

// Null on error, on timeout or when the reply does not have the expected type. Floating parameters
// are consumed; the caller releases the reply.
GVariant* call(GDBusConnection* bus, const char* name, const char* path, const char* interface, const char* method,
               GVariant* parameters, const GVariantType* reply) {
  return g_dbus_connection_call_sync(bus, name, path, interface, method, parameters, reply, G_DBUS_CALL_FLAGS_NONE,
                                     callTimeoutMs, nullptr, nullptr);
}

}  // namespace

bool LinuxPermissions::isProcessTrusted() {
  GDBusConnection* bus = sessionBus();
  if (bus == nullptr) return false;
  bool enabled = false;
  if (GVariant* address = call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                               G_VARIANT_TYPE("(s)"))) {
    // Only the success of GetAddress matters: it shows that the launcher can provide a bus, so the
    // address itself is dropped.
    g_variant_unref(address);
    if (GVariant* answer = call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"))) {
      GVariant* value = nullptr;
      g_variant_get(answer, "(v)", &value);
      // The type is tested first, because g_variant_get_boolean accepts nothing but a boolean.
      enabled = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
      g_variant_unref(value);
      g_variant_unref(answer);
    }
  }
  g_object_unref(bus);
  return enabled;
}

bool LinuxPermissions::isProcessTrustedWithPrompt() {
  if (GDBusConnection* bus = sessionBus()) {
    if (GVariant* answer = call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                                g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
                                nullptr)) {
      // The outcome of Set is not judged here; the read below decides.
      g_variant_unref(answer);
    }
    g_object_unref(bus);
  }
  return isProcessTrusted();
}

void LinuxPermissions::openLoginItemsSettings() {
  GDBusConnection* bus = sessionBus();
  if (bus == nullptr) return;
  std::string folder = std::string(g_get_user_config_dir()) + "/autostart";
  // Made beforehand, so that there is a folder to show even if no autostart entry was ever
  // written.
  g_mkdir_with_parents(folder.c_str(), 0700);
  gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  if (uri != nullptr) {
    const gchar* uris[] = {uri, nullptr};
    // Fire and forget: whether a file manager answers is not ours to report.
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowFolders", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, nullptr, nullptr);
    // g_variant_new copied the string into the message, so it can go although the call may still
    // be under way.
    g_free(uri);
  }
  g_object_unref(bus);
}

}  // namespace linuxdesktop
