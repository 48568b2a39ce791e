/*
 * Answers permission queries from two switches that both start granted, and counts the requests
 * made.
 */
#pragma once
// Permission switches of the simulated desktop.

#include "platform/Permissions.h"

namespace sim {

class SimPermissions final : public platform::Permissions {
 public:
  bool isProcessTrusted() override { return trusted; }
  // A request is counted even when trusted is already set, and it never changes the switch; only
  // outside code does.
  bool isProcessTrustedWithPrompt() override {
    ++accessibilityPrompts;
    return trusted;
  }
  bool preflightScreenCaptureAccess() override { return screen; }
  bool requestScreenCaptureAccess() override {
    ++screenPrompts;
    return screen;
  }
  void openLoginItemsSettings() override { ++loginSettingsOpened; }

  bool trusted = true;
  bool screen = true;
  int accessibilityPrompts = 0;
  int screenPrompts = 0;
  int loginSettingsOpened = 0;
};

}  // namespace sim
