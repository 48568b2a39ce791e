#pragma once
// Audio devices on PulseAudio (also served by PipeWire): the system object's
// default output device is the default sink, a device is a sink (by name, see
// SinkDirectory), and its output mute is the sink's mute. The server is
// reached on first use only; without one every call fails, and the process
// carries on. While somebody listens to the default output device, a server
// that goes away is waited for, and its return heard as a new default device.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/AudioHardware.h"
#include "platform/linux/audio/AudioListeners.h"
#include "platform/linux/audio/DefaultSinkWatch.h"
#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/SinkDirectory.h"
#include "platform/linux/audio/SinkRequests.h"
#include "platform/linux/base/GlibMainLoop.h"

namespace linuxdesktop {

class PulseAudioHardware final : public platform::AudioHardware {
 public:
  explicit PulseAudioHardware(GlibMainLoop& loop);

  platform::AudioRead getPropertyData(platform::AudioObjectID object,
                                      const platform::AudioObjectPropertyAddress& address) override;
  platform::OSStatus setPropertyData(platform::AudioObjectID object,
                                     const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t value) override;
  platform::AudioSettable isPropertySettable(platform::AudioObjectID object,
                                             const platform::AudioObjectPropertyAddress& address) override;
  // A listener of a sink's mute needs its sink, found now; one of the
  // default output device needs nothing, as it also hears of the server's return.
  platform::AudioListener addPropertyListener(platform::AudioObjectID object,
                                              const platform::AudioObjectPropertyAddress& address,
                                              std::function<void()> block) override;
  void removePropertyListener(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                              std::uint64_t token) override;

 private:
  void serverEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index);

  std::shared_ptr<AudioListeners> listeners_;
  SinkDirectory directory_;
  DefaultSinkWatch defaultSink_;
  PulseConnection connection_;  // after the others, so that it closes before they go
  SinkRequests requests_{connection_, directory_};
};

}  // namespace linuxdesktop
