#include "platform/linux/audio/PulseAudioHardware.h"

#include <pulse/operation.h>

namespace linuxdesktop {

using platform::OutputDevice;

PulseAudioHardware::PulseAudioHardware(GlibMainLoop& loop)
    : listeners_(std::make_shared<AudioListeners>(loop)),
      defaultSink_(directory_, [this] { listeners_->notify(std::nullopt); }),
      // The default sink on connecting is the starting point for telling its switches.
      connection_(loop, {.ready = [this](pa_context* context) { return defaultSink_.refresh(context); },
                         .event = [this](pa_context* context, pa_subscription_event_type_t type,
                                         std::uint32_t index) { serverEvent(context, type, index); },
                         .down =
                             [this] {
                               directory_.forgetIndices();
                               defaultSink_.lost();
                             },
                         .wanted = [this] { return listeners_->anyOfDefaultSink(); }}) {}

std::optional<OutputDevice> PulseAudioHardware::defaultOutput() {
  AudioListeners::Call call(*listeners_);
  return requests_.readDefaultSink();
}

std::optional<bool> PulseAudioHardware::muted(const OutputDevice& device) {
  AudioListeners::Call call(*listeners_);
  return requests_.readMute(device);
}

bool PulseAudioHardware::canMute(const OutputDevice& device) {
  AudioListeners::Call call(*listeners_);
  return requests_.exists(device);
}

bool PulseAudioHardware::setMuted(const OutputDevice& device, bool muted) {
  AudioListeners::Call call(*listeners_);
  return requests_.writeMute(device, muted);
}

std::shared_ptr<void> PulseAudioHardware::watchDefaultOutput(Changed changed) {
  AudioListeners::Call call(*listeners_);
  auto token = listeners_->add(std::nullopt, std::move(changed));
  connection_.context();  // connected, or tried again while it is watched
  return token;
}

std::shared_ptr<void> PulseAudioHardware::watchMute(const OutputDevice& device, Changed changed) {
  AudioListeners::Call call(*listeners_);
  if (!requests_.exists(device)) return nullptr;
  return listeners_->add(device, std::move(changed));
}

// A change on the server may be a new default sink; a change on a sink may be its mute.
void PulseAudioHardware::serverEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index) {
  if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE) return;
  switch (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
    case PA_SUBSCRIPTION_EVENT_SERVER:
      if (pa_operation* asked = defaultSink_.refresh(context)) pa_operation_unref(asked);
      return;
    case PA_SUBSCRIPTION_EVENT_SINK:
      // A sink nobody asked about has no watches.
      if (auto sink = directory_.nameAt(index)) listeners_->notify(*sink);
      return;
    default: return;
  }
}

}  // namespace linuxdesktop
