#pragma once
// What an audio object and a property address stand for on the sound server:
// the default sink, or the mute of one sink. A sink's device ID is its index
// moved past 0 (no device) and 1 (the system object), so it is never either
// and stays the same for as long as the sink lives.

#include <cstdint>
#include <optional>

#include "platform/AudioHardware.h"

namespace linuxdesktop {

std::optional<platform::AudioObjectID> deviceForSink(std::uint32_t index);
std::optional<std::uint32_t> sinkForDevice(platform::AudioObjectID device);

struct AudioTarget {
  enum class Kind { defaultOutput, sinkMute, none };
  Kind kind = Kind::none;
  std::uint32_t sink = 0;                                    // for sinkMute
  platform::OSStatus error = platform::kAudioHardwareNoError;  // for none: why there is nothing
  friend bool operator==(const AudioTarget&, const AudioTarget&) = default;
};

AudioTarget targetOf(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address);

}  // namespace linuxdesktop
