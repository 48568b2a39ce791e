#pragma once
// One muted output device: a mute lease on it, and a watch that tells the
// lease when somebody else changes its mute.

#include <expected>
#include <memory>
#include <optional>

#include "core/media/TemporaryMute.h"
#include "platform/AudioHardware.h"

namespace native {

class OutputMuteDevice : public std::enable_shared_from_this<OutputMuteDevice> {
 public:
  OutputMuteDevice(platform::AudioHardware& audio, platform::OutputDevice device);
  ~OutputMuteDevice();
  OutputMuteDevice(const OutputMuteDevice&) = delete;
  OutputMuteDevice& operator=(const OutputMuteDevice&) = delete;

  std::optional<bool> read();
  std::expected<void, core::TemporaryMute::Failure> write(bool muted);
  // Whether this process muted the device (false: it was muted already).
  std::expected<bool, core::TemporaryMute::Failure> begin();
  // begin() on a device whose mute this process made and could not undo: a
  // mute that still stands is taken up again as ours.
  std::expected<bool, core::TemporaryMute::Failure> resume();
  // Restores what this process muted, and stops watching. True when a mute
  // of ours is left that the device was out of reach to undo.
  bool stop();
  // Undoes a mute of ours that stop() had to leave; false while the device
  // is out of reach (or not there), so that it may be tried again.
  bool undoLeftMute();

  const platform::OutputDevice& device() const { return device_; }

 private:
  using Start = std::expected<bool, core::TemporaryMute::Failure> (core::TemporaryMute::*)();
  std::expected<bool, core::TemporaryMute::Failure> take(Start start);

  platform::AudioHardware& audio_;
  platform::OutputDevice device_;
  std::shared_ptr<void> watch_;
  std::shared_ptr<core::TemporaryMute> lease_;
};

}  // namespace native
