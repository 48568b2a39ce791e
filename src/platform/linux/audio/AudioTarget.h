#pragma once
// What an audio object and a property address stand for on the sound server:
// the default sink, or the mute of one sink (SinkDirectory says which sink a
// device is).

#include <cstdint>
#include <optional>

#include "platform/AudioHardware.h"

namespace linuxdesktop {

struct AudioTarget {
  enum class Kind { defaultOutput, sinkMute, none };
  Kind kind = Kind::none;
  platform::AudioObjectID device = 0;                          // for sinkMute
  platform::OSStatus error = platform::kAudioHardwareNoError;  // for none: why there is nothing
  friend bool operator==(const AudioTarget&, const AudioTarget&) = default;
};

AudioTarget targetOf(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address);

}  // namespace linuxdesktop
