#include "native/mute/OutputMuteDevice.h"

namespace native {

using core::TemporaryMute;

OutputMuteDevice::OutputMuteDevice(platform::AudioHardware& audio, platform::AudioObjectID device)
    : audio_(audio),
      device_(device),
      address_{platform::kAudioDevicePropertyMute, platform::kAudioDevicePropertyScopeOutput,
               platform::kAudioObjectPropertyElementMain} {}

OutputMuteDevice::~OutputMuteDevice() { stop(); }

std::optional<bool> OutputMuteDevice::read() {
  platform::AudioRead value = audio_.getPropertyData(device_, address_);
  if (value.status != platform::kAudioHardwareNoError) return std::nullopt;
  return value.value != 0;
}

std::expected<void, TemporaryMute::Failure> OutputMuteDevice::write(bool muted) {
  if (audio_.setPropertyData(device_, address_, muted ? 1 : 0) != platform::kAudioHardwareNoError) {
    return std::unexpected(TemporaryMute::Failure::unavailable);
  }
  return {};
}

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::begin() { return take(&TemporaryMute::begin); }

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::resume() { return take(&TemporaryMute::resume); }

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::take(Start start) {
  platform::AudioSettable settable = audio_.isPropertySettable(device_, address_);
  if (settable.status != platform::kAudioHardwareNoError || !settable.settable) {
    return std::unexpected(TemporaryMute::Failure::unavailable);
  }
  std::weak_ptr<OutputMuteDevice> self = weak_from_this();
  platform::AudioListener listener = audio_.addPropertyListener(device_, address_, [self] {
    auto device = self.lock();
    if (!device || !device->lease_) return;
    if (auto muted = device->read()) device->lease_->observe(*muted);
  });
  if (listener.status != platform::kAudioHardwareNoError) return std::unexpected(TemporaryMute::Failure::unavailable);
  listener_ = listener.token;
  lease_ = std::make_shared<TemporaryMute>(
      [self]() -> std::optional<bool> {
        auto device = self.lock();
        return device ? device->read() : std::nullopt;
      },
      [self](bool muted) -> std::expected<void, TemporaryMute::Failure> {
        auto device = self.lock();
        if (!device) return std::unexpected(TemporaryMute::Failure::unavailable);
        return device->write(muted);
      });
  auto begun = ((*lease_).*start)();
  if (!begun) stop();
  return begun;
}

bool OutputMuteDevice::stop() {
  bool left = false;
  if (lease_) {
    const bool owned = lease_->ownsMute();
    lease_->restore();
    lease_.reset();
    left = owned && read() != false;
  }
  if (listener_) {
    audio_.removePropertyListener(device_, address_, *listener_);
    listener_.reset();
  }
  return left;
}

}  // namespace native

namespace native {

bool OutputMuteDevice::undoLeftMute() {
  std::optional<bool> muted = read();
  if (!muted) return false;
  return !*muted || write(false).has_value();
}

}  // namespace native
