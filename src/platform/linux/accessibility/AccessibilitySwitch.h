#pragma once
// The desktop's accessibility switch: org.a11y.Status IsEnabled of the
// accessibility bus launcher on the session bus. It stands in for an
// application's manual accessibility and enhanced user interface switches:
// toolkits that consult it expose their tree once it is on. Of those tried
// here, GTK 3 registers whatever it says, and Chromium (156) exposes web
// content only when started with --force-renderer-accessibility.

#include <dbus/dbus.h>

#include <expected>

#include "platform/Accessibility.h"

namespace linuxdesktop {

class AccessibilitySwitch {
 public:
  explicit AccessibilitySwitch(int timeoutMs) : timeoutMs_(timeoutMs) {}
  ~AccessibilitySwitch();
  AccessibilitySwitch(const AccessibilitySwitch&) = delete;
  AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;

  // Connects to the session bus (when the environment names one) and makes
  // its loss harmless: libdbus would otherwise end the process. libatspi
  // shares this connection when it must ask the session bus for its own.
  void connect();

  std::expected<bool, platform::AXError> enabled();
  platform::AXError enable();

 private:
  DBusConnection* bus();
  DBusMessage* call(const char* method, bool withValue);

  int timeoutMs_;
  DBusConnection* bus_ = nullptr;
};

}  // namespace linuxdesktop
