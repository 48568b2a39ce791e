/*
 * Maps an object and a property address to what they mean here: the system object answers just for
 * the default output, and other known ids answer just for the output mute on the main element.
 */
#include "platform/linux/audio/AudioTarget.h"

namespace linuxdesktop {

using platform::AudioObjectPropertyAddress;

namespace {

constexpr AudioObjectPropertyAddress defaultOutputAddress{platform::kAudioHardwarePropertyDefaultOutputDevice,
                                                          platform::kAudioObjectPropertyScopeGlobal,
                                                          platform::kAudioObjectPropertyElementMain};
constexpr AudioObjectPropertyAddress muteAddress{platform::kAudioDevicePropertyMute,
                                                 platform::kAudioDevicePropertyScopeOutput,
                                                 platform::kAudioObjectPropertyElementMain};

}  // namespace

AudioTarget targetOf(platform::AudioObjectID object, const AudioObjectPropertyAddress& address) {
  using Kind = AudioTarget::Kind;
  if (object == platform::kAudioObjectSystemObject) {
    if (address == defaultOutputAddress) return {Kind::defaultOutput, 0, platform::kAudioHardwareNoError};
    return {Kind::none, 0, platform::kAudioHardwareUnknownPropertyError};
  }
  // Tested before the address, so the unknown object gives a bad object error even with the mute
  // address.
  if (object == platform::kAudioObjectUnknown) return {Kind::none, 0, platform::kAudioHardwareBadObjectError};
  if (address != muteAddress) return {Kind::none, 0, platform::kAudioHardwareUnknownPropertyError};
  // The id is passed on without a check that such a device exists, so an id long gone still yields
  // sinkMute.
  return {Kind::sinkMute, object, platform::kAudioHardwareNoError};
}

}  // namespace linuxdesktop
