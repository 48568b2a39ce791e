#pragma once
// The permissions of this process on a Linux desktop. There are no per-process
// grants here: what the system needs is a reachable accessibility bus with
// accessibility switched on, and a display to read pictures from.

#include <functional>

#include "platform/Permissions.h"
#include "platform/linux/accessibility/AccessibilitySwitch.h"

namespace linuxdesktop {

class LinuxPermissions final : public platform::Permissions {
 public:
  // hasDisplay: whether the X connection is up.
  explicit LinuxPermissions(std::function<bool()> hasDisplay);

  // The accessibility bus answers and reports accessibility as enabled.
  bool isProcessTrusted() override;
  // The nearest thing to the system's request: switch the desktop's
  // accessibility on, then answer as isProcessTrusted.
  bool isProcessTrustedWithPrompt() override;
  bool preflightScreenCaptureAccess() override { return hasDisplay_(); }
  bool requestScreenCaptureAccess() override { return hasDisplay_(); }
  // Asks the session's file manager (over D-Bus) to show the autostart folder.
  void openLoginItemsSettings() override;

 private:
  std::function<bool()> hasDisplay_;
  AccessibilitySwitch switch_;
};

}  // namespace linuxdesktop
