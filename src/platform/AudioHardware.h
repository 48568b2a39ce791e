#pragma once
// Audio devices as objects with addressed properties and change listeners.

#include <cstdint>
#include <functional>

namespace platform {

using AudioObjectID = std::uint32_t;
using OSStatus = std::int32_t;

inline constexpr OSStatus kAudioHardwareNoError = 0;
inline constexpr OSStatus kAudioHardwareUnspecifiedError = 0x77686174;  // 'what'
inline constexpr OSStatus kAudioHardwareUnknownPropertyError = 0x77686F3F;  // 'who?'
inline constexpr OSStatus kAudioHardwareBadObjectError = 0x216F626A;  // '!obj'

inline constexpr AudioObjectID kAudioObjectSystemObject = 1;
inline constexpr AudioObjectID kAudioObjectUnknown = 0;

struct AudioObjectPropertyAddress {
  std::uint32_t mSelector = 0;
  std::uint32_t mScope = 0;
  std::uint32_t mElement = 0;
  friend bool operator==(const AudioObjectPropertyAddress&, const AudioObjectPropertyAddress&) = default;
};

inline constexpr std::uint32_t kAudioHardwarePropertyDefaultOutputDevice = 0x644F7574;  // 'dOut'
inline constexpr std::uint32_t kAudioObjectPropertyScopeGlobal = 0x676C6F62;            // 'glob'
inline constexpr std::uint32_t kAudioDevicePropertyMute = 0x6D757465;                   // 'mute'
inline constexpr std::uint32_t kAudioDevicePropertyScopeOutput = 0x6F757470;            // 'outp'
inline constexpr std::uint32_t kAudioObjectPropertyElementMain = 0;

struct AudioRead {
  OSStatus status = kAudioHardwareNoError;
  std::uint32_t value = 0;
};
struct AudioSettable {
  OSStatus status = kAudioHardwareNoError;
  bool settable = false;
};
struct AudioListener {
  OSStatus status = kAudioHardwareNoError;
  std::uint64_t token = 0;
};

class AudioHardware {
 public:
  virtual ~AudioHardware() = default;
  // Every property used is four bytes wide.
  virtual AudioRead getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address) = 0;
  virtual OSStatus setPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                   std::uint32_t value) = 0;
  virtual AudioSettable isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address) = 0;
  // The block runs on the main loop after every change of the property.
  virtual AudioListener addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                            std::function<void()> block) = 0;
  virtual void removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                      std::uint64_t token) = 0;
};

}  // namespace platform
