#pragma once
// The audio hardware of the real desktop, from the PulseAudio module next to
// the program (libvelimar-pulse.so), loaded by the first call. Without the
// module every call fails as it would without a server.

#include <memory>

#include "platform/AudioHardware.h"
#include "platform/linux/base/GlibMainLoop.h"

namespace linuxdesktop {

class AudioModule final : public platform::AudioHardware {
 public:
  explicit AudioModule(GlibMainLoop& loop) : loop_(loop) {}

  platform::AudioRead getPropertyData(platform::AudioObjectID object,
                                      const platform::AudioObjectPropertyAddress& address) override;
  platform::OSStatus setPropertyData(platform::AudioObjectID object,
                                     const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t value) override;
  platform::AudioSettable isPropertySettable(platform::AudioObjectID object,
                                             const platform::AudioObjectPropertyAddress& address) override;
  platform::AudioListener addPropertyListener(platform::AudioObjectID object,
                                              const platform::AudioObjectPropertyAddress& address,
                                              std::function<void()> block) override;
  void removePropertyListener(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                              std::uint64_t token) override;

 private:
  // The module's hardware, or null when it cannot be loaded.
  platform::AudioHardware* hardware();

  GlibMainLoop& loop_;
  bool loaded_ = false;
  std::unique_ptr<platform::AudioHardware> hardware_;
};

}  // namespace linuxdesktop
