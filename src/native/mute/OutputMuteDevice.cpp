/*
 * Mutes one output device through a lease that reads and writes the device by callbacks. begin()
 * and resume() share take(), which sets up the watch and then the lease; stop() takes both down
 * again. The callbacks hold the device weakly, so take() needs an object owned by a shared_ptr.
 */
#include "native/mute/OutputMuteDevice.h"

namespace native {

using core::TemporaryMute;

OutputMuteDevice::OutputMuteDevice(platform::AudioHardware& audio, platform::OutputDevice device)
    : audio_(audio), device_(std::move(device)) {}

OutputMuteDevice::~OutputMuteDevice() { stop(); }

std::optional<bool> OutputMuteDevice::read() { return audio_.muted(device_); }

std::expected<void, TemporaryMute::Failure> OutputMuteDevice::write(bool muted) {
  if (!audio_.setMuted(device_, muted)) return std::unexpected(TemporaryMute::Failure::unavailable);
  return {};
}

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::begin() { return take(&TemporaryMute::begin); }

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::resume() { return take(&TemporaryMute::resume); }

std::expected<bool, TemporaryMute::Failure> OutputMuteDevice::take(Start start) {
  if (!audio_.canMute(device_)) return std::unexpected(TemporaryMute::Failure::unavailable);
  std::weak_ptr<OutputMuteDevice> self = weak_from_this();
  watch_ = audio_.watchMute(device_, [self] {
    auto device = self.lock();
    // The watch is set before the lease exists, so a change reported in between finds none and is
    // ignored.
    if (!device || !device->lease_) return;
    if (auto muted = device->read()) device->lease_->observe(*muted);
  });
  if (!watch_) return std::unexpected(TemporaryMute::Failure::unavailable);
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
  // A failed start leaves neither lease nor watch behind.
  if (!begun) stop();
  return begun;
}

bool OutputMuteDevice::stop() {
  bool left = false;
  if (lease_) {
    const bool owned = lease_->ownsMute();
    lease_->restore();
    lease_.reset();
    // An unreadable state counts as left: an absent value differs from false, just as true does.
    // Only a device that reads as unmuted gives false here.
    left = owned && read() != false;
  }
  watch_.reset();
  return left;
}

}  // namespace native

namespace native {

bool OutputMuteDevice::undoLeftMute() {
  std::optional<bool> muted = read();
  if (!muted) return false;
  // A device that is already unmuted counts as undone without a write.
  return !*muted || write(false).has_value();
}

}  // namespace native
