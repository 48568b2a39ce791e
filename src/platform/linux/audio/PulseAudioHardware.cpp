#include "platform/linux/audio/PulseAudioHardware.h"

#include <pulse/operation.h>

#include "platform/linux/audio/SinkRequests.h"

namespace linuxdesktop {

using platform::AudioObjectID;
using platform::AudioObjectPropertyAddress;
using Kind = AudioTarget::Kind;

PulseAudioHardware::PulseAudioHardware(GlibMainLoop& loop)
    : listeners_(std::make_shared<AudioListeners>(loop)),
      defaultSink_([this] { listeners_->notify({Kind::defaultOutput}); }),
      // The default sink on connecting is the starting point for telling its switches.
      connection_(loop, {.ready = [this](pa_context* context) { return defaultSink_.refresh(context); },
                         .event = [this](pa_context* context, pa_subscription_event_type_t type,
                                         std::uint32_t index) { serverEvent(context, type, index); },
                         .lost = [this] { defaultSink_.lost(); }}) {}

platform::AudioRead PulseAudioHardware::getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address) {
  AudioListeners::Call call(*listeners_);
  AudioTarget target = targetOf(object, address);
  switch (target.kind) {
    case Kind::defaultOutput: return readDefaultOutput(connection_);
    case Kind::sinkMute: return readSinkMute(connection_, target.sink);
    case Kind::none: break;
  }
  return {target.error, 0};
}

// Choosing the default output is left to the user.
platform::OSStatus PulseAudioHardware::setPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                                       std::uint32_t value) {
  AudioListeners::Call call(*listeners_);
  AudioTarget target = targetOf(object, address);
  switch (target.kind) {
    case Kind::sinkMute: return writeSinkMute(connection_, target.sink, value != 0);
    case Kind::defaultOutput: return platform::kAudioHardwareUnknownPropertyError;
    case Kind::none: break;
  }
  return target.error;
}

platform::AudioSettable PulseAudioHardware::isPropertySettable(AudioObjectID object,
                                                               const AudioObjectPropertyAddress& address) {
  AudioListeners::Call call(*listeners_);
  AudioTarget target = targetOf(object, address);
  switch (target.kind) {
    case Kind::sinkMute: return sinkMuteSettable(connection_, target.sink);
    case Kind::defaultOutput: return {platform::kAudioHardwareNoError, false};
    case Kind::none: break;
  }
  return {target.error, false};
}

platform::AudioListener PulseAudioHardware::addPropertyListener(AudioObjectID object,
                                                                const AudioObjectPropertyAddress& address,
                                                                std::function<void()> block) {
  AudioListeners::Call call(*listeners_);
  AudioTarget target = targetOf(object, address);
  if (target.kind == Kind::none) return {target.error, 0};
  if (connection_.context() == nullptr) return {platform::kAudioHardwareUnspecifiedError, 0};
  return {platform::kAudioHardwareNoError, listeners_->add(target, std::move(block))};
}

void PulseAudioHardware::removePropertyListener(AudioObjectID, const AudioObjectPropertyAddress&,
                                                std::uint64_t token) {
  listeners_->remove(token);
}

// A change on the server may be a new default sink; a change on a sink may be its mute.
void PulseAudioHardware::serverEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index) {
  if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE) return;
  switch (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
    case PA_SUBSCRIPTION_EVENT_SERVER:
      if (pa_operation* asked = defaultSink_.refresh(context)) pa_operation_unref(asked);
      return;
    case PA_SUBSCRIPTION_EVENT_SINK: return listeners_->notify({Kind::sinkMute, index});
    default: return;
  }
}

}  // namespace linuxdesktop
