#include "platform/linux/audio/AudioTarget.h"

#include <limits>

namespace linuxdesktop {

using platform::AudioObjectPropertyAddress;

namespace {

constexpr platform::AudioObjectID firstSinkDevice = 2;

constexpr AudioObjectPropertyAddress defaultOutputAddress{platform::kAudioHardwarePropertyDefaultOutputDevice,
                                                          platform::kAudioObjectPropertyScopeGlobal,
                                                          platform::kAudioObjectPropertyElementMain};
constexpr AudioObjectPropertyAddress muteAddress{platform::kAudioDevicePropertyMute,
                                                 platform::kAudioDevicePropertyScopeOutput,
                                                 platform::kAudioObjectPropertyElementMain};

}  // namespace

std::optional<platform::AudioObjectID> deviceForSink(std::uint32_t index) {
  // The largest indices, PA_INVALID_INDEX among them, have no device.
  if (index > std::numeric_limits<std::uint32_t>::max() - firstSinkDevice) return std::nullopt;
  return index + firstSinkDevice;
}

std::optional<std::uint32_t> sinkForDevice(platform::AudioObjectID device) {
  if (device < firstSinkDevice) return std::nullopt;
  return device - firstSinkDevice;
}

AudioTarget targetOf(platform::AudioObjectID object, const AudioObjectPropertyAddress& address) {
  using Kind = AudioTarget::Kind;
  if (object == platform::kAudioObjectSystemObject) {
    if (address == defaultOutputAddress) return {Kind::defaultOutput, 0, platform::kAudioHardwareNoError};
    return {Kind::none, 0, platform::kAudioHardwareUnknownPropertyError};
  }
  auto sink = sinkForDevice(object);
  if (!sink) return {Kind::none, 0, platform::kAudioHardwareBadObjectError};
  if (address != muteAddress) return {Kind::none, 0, platform::kAudioHardwareUnknownPropertyError};
  return {Kind::sinkMute, *sink, platform::kAudioHardwareNoError};
}

}  // namespace linuxdesktop
