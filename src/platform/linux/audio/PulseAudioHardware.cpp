#include "platform/linux/audio/PulseAudioHardware.h"

#include <pulse/operation.h>


namespace linuxdesktop {

using platform::AudioObjectID;
using platform::AudioObjectPropertyAddress;
using Kind = AudioTarget::Kind;

PulseAudioHardware::PulseAudioHardware(GlibMainLoop& loop)
    : listeners_(std::make_shared<AudioListeners>(loop)),
      defaultSink_(directory_, [this] { listeners_->notify({Kind::defaultOutput}); }),
      // The default sink on connecting is the starting point for telling its switches.
      connection_(loop, {.ready = [this](pa_context* context) { return defaultSink_.refresh(context); },
                         .event = [this](pa_context* context, pa_subscription_event_type_t type,
                                         std::uint32_t index) { serverEvent(context, type, index); },
                         .down =
                             [this] {
                               directory_.forgetIndices();
                               defaultSink_.lost();
                             },
                         .wanted = [this] { return listeners_->any(Kind::defaultOutput); }}) {}

platform::AudioRead PulseAudioHardware::getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address) {
  AudioListeners::Call call(*listeners_);
  AudioTarget target = targetOf(object, address);
  switch (target.kind) {
    case Kind::defaultOutput: return requests_.readDefaultOutput();
    case Kind::sinkMute: return requests_.readMute(target.device);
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
    case Kind::sinkMute: return requests_.writeMute(target.device, value != 0);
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
    case Kind::sinkMute: return requests_.muteSettable(target.device);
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
  if (target.kind == Kind::sinkMute) {
    // Its events name the sink by index, which the lookup tells.
    platform::AudioSettable sink = requests_.muteSettable(target.device);
    if (sink.status != platform::kAudioHardwareNoError) return {sink.status, 0};
  }
  std::uint64_t token = listeners_->add(target, std::move(block));
  if (target.kind == Kind::defaultOutput) connection_.context();  // connected, or tried again while it listens
  return {platform::kAudioHardwareNoError, token};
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
    case PA_SUBSCRIPTION_EVENT_SINK:
      // A sink nobody asked about has no device yet, nor listeners.
      if (auto device = directory_.deviceAt(index)) listeners_->notify({Kind::sinkMute, *device});
      return;
    default: return;
  }
}

}  // namespace linuxdesktop
