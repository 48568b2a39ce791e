#pragma once
// The audio hardware of the real desktop, from the PulseAudio module
// (libvelimar-pulse.so), loaded by the first call: beside the program (the
// build folder) or at the installed place relative to it (../lib/velimar
// under the prefix), so a moved installation still finds it. Without the
// module every call fails as it would without a server.

#include <memory>
#include <optional>
#include <string>

#include "base/folder/CompanionModule.h"
#include "platform/AudioHardware.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

class AudioModule final : public platform::AudioHardware {
 public:
  explicit AudioModule(GlibMainLoop& loop);

  std::optional<platform::OutputDevice> defaultOutput() override;
  std::optional<bool> muted(const platform::OutputDevice& device) override;
  bool canMute(const platform::OutputDevice& device) override;
  bool setMuted(const platform::OutputDevice& device, bool muted) override;
  std::shared_ptr<void> watchDefaultOutput(Changed changed) override;
  std::shared_ptr<void> watchMute(const platform::OutputDevice& device, Changed changed) override;

  // Loads the module when not yet tried; why it could not be, or absent.
  std::optional<std::string> loadProblem();
 private:
  // The module's hardware, or null when it cannot be loaded.
  platform::AudioHardware* hardware();

  GlibMainLoop& loop_;
  base::CompanionModule module_;
  bool created_ = false;
  std::unique_ptr<platform::AudioHardware> hardware_;
};

}  // namespace linuxdesktop
