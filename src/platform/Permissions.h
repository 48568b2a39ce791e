#pragma once
// The privacy permissions of this process and the system's requests for them.

namespace platform {

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool isProcessTrusted() = 0;            // may use the accessibility interface; never prompts
  virtual bool isProcessTrustedWithPrompt() = 0;  // the same answer; may show the system's request
  virtual bool preflightScreenCaptureAccess() = 0;
  virtual bool requestScreenCaptureAccess() = 0;
  virtual void openLoginItemsSettings() = 0;
};

}  // namespace platform
