#pragma once
// The default output and its mute on PulseAudio (also served by PipeWire):
// the default output is the default sink, a device is a sink by name, and its
// mute is the sink's mute. The server is reached on first use only; without
// one every call fails, and the process carries on. While somebody watches
// the default output, a server that goes away is waited for, and its return
// heard as a change of the default output.

#include <cstdint>
#include <memory>

#include "platform/AudioHardware.h"
#include "platform/linux/audio/AudioListeners.h"
#include "platform/linux/audio/DefaultSinkWatch.h"
#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/SinkDirectory.h"
#include "platform/linux/audio/SinkRequests.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

class PulseAudioHardware final : public platform::AudioHardware {
 public:
  explicit PulseAudioHardware(GlibMainLoop& loop);

  std::optional<platform::OutputDevice> defaultOutput() override;
  std::optional<bool> muted(const platform::OutputDevice& device) override;
  bool canMute(const platform::OutputDevice& device) override;
  bool setMuted(const platform::OutputDevice& device, bool muted) override;
  // Needs no server: it waits for one.
  std::shared_ptr<void> watchDefaultOutput(Changed changed) override;
  // Needs the sink, found now: its events name it by its index.
  std::shared_ptr<void> watchMute(const platform::OutputDevice& device, Changed changed) override;

 private:
  void serverEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index);

  std::shared_ptr<AudioListeners> listeners_;
  SinkDirectory directory_;
  DefaultSinkWatch defaultSink_;
  PulseConnection connection_;  // after the others, so that it closes before they go
  SinkRequests requests_{connection_, directory_};
};

}  // namespace linuxdesktop
