/*
 * Answers the permission questions from the accessibility switch, and asks the session's file
 * manager to show the autostart folder. The prompting variant turns the switch on and then reads
 * it back, so its answer is the resulting state, not the outcome of the request.
 */
#include "platform/linux/accessibility/LinuxPermissions.h"

#include <string>

#include <glib.h>

#include "platform/linux/accessibility/SessionBus.h"

namespace linuxdesktop {

namespace {

constexpr int callTimeoutMs = 500;

}  // namespace

LinuxPermissions::LinuxPermissions(std::function<bool()> hasDisplay)
    : hasDisplay_(std::move(hasDisplay)), switch_(callTimeoutMs) {}

// A switch state that cannot be read counts as not trusted.
bool LinuxPermissions::isProcessTrusted() { return switch_.enabled().value_or(false); }

bool LinuxPermissions::isProcessTrustedWithPrompt() {
  switch_.enable();
  return isProcessTrusted();
}

void LinuxPermissions::openLoginItemsSettings() {
  DBusConnection* bus = sessionBus();
  if (bus == nullptr) return;
  std::string folder = std::string(g_get_user_config_dir()) + "/autostart";
  // A fresh account may have no autostart folder yet, so it is created first, open to the user
  // alone.
  g_mkdir_with_parents(folder.c_str(), 0700);
  gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  DBusMessage* message = dbus_message_new_method_call("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                      "org.freedesktop.FileManager1", "ShowFolders");
  if (uri != nullptr && message != nullptr) {
    const char* startup = "";
    const char** uris = const_cast<const char**>(&uri);
    dbus_message_append_args(message, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &uris, 1, DBUS_TYPE_STRING, &startup,
                             DBUS_TYPE_INVALID);
    // Sent, not waited for: whether a file manager answers is not ours to report.
    dbus_message_set_no_reply(message, TRUE);
    dbus_connection_send(bus, message, nullptr);
    // Nobody waits for a reply, so the flush is what gets the queued message written out.
    dbus_connection_flush(bus);
  }
  if (message != nullptr) dbus_message_unref(message);
  g_free(uri);
  dbus_connection_unref(bus);
}

}  // namespace linuxdesktop
