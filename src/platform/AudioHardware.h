#pragma once
// The default audio output and its mute, with notifications of their changes.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// An output device, by the name the sound server knows it by: a name it
// keeps when the server restarts, so a mute made before a restart is still
// known as ours after it.
using OutputDevice = std::string;

class AudioHardware {
 public:
  virtual ~AudioHardware() = default;
  // Absent when there is no default output device, or it cannot be told.
  virtual std::optional<OutputDevice> defaultOutput() = 0;
  // Absent when the device's mute cannot be read (the device is gone, say).
  virtual std::optional<bool> muted(const OutputDevice& device) = 0;
  // Whether the device has a mute this process may set.
  virtual bool canMute(const OutputDevice& device) = 0;
  // False when the device did not take it.
  virtual bool setMuted(const OutputDevice& device, bool muted) = 0;
  // The handler runs on the main loop after each change while the returned
  // token is kept; null when the changes cannot be heard. A sound server that
  // goes away or comes back changes the default output.
  using Changed = std::function<void()>;
  virtual std::shared_ptr<void> watchDefaultOutput(Changed changed) = 0;
  virtual std::shared_ptr<void> watchMute(const OutputDevice& device, Changed changed) = 0;
};

}  // namespace platform
