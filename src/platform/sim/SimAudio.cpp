#include "platform/sim/SimAudio.h"

namespace sim {

using platform::AudioObjectID;
using platform::AudioObjectPropertyAddress;
using platform::kAudioHardwareBadObjectError;
using platform::kAudioHardwareNoError;
using platform::kAudioHardwareUnknownPropertyError;
using platform::kAudioHardwareUnspecifiedError;

namespace {

bool isDefaultOutput(AudioObjectID object, const AudioObjectPropertyAddress& a) {
  return object == platform::kAudioObjectSystemObject && a.mSelector == platform::kAudioHardwarePropertyDefaultOutputDevice;
}
bool isMute(const AudioObjectPropertyAddress& a) { return a.mSelector == platform::kAudioDevicePropertyMute; }

}  // namespace

platform::AudioRead SimAudio::getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address) {
  if (serverDown) return {kAudioHardwareUnspecifiedError, 0};
  if (isDefaultOutput(object, address)) {
    if (defaultUnreadable) return {kAudioHardwareUnspecifiedError, 0};
    return {kAudioHardwareNoError, defaultOutput};
  }
  auto device = devices.find(object);
  if (device == devices.end()) return {kAudioHardwareBadObjectError, 0};
  if (!isMute(address) || !device->second.readable) return {kAudioHardwareUnknownPropertyError, 0};
  return {kAudioHardwareNoError, device->second.muted ? 1u : 0u};
}

platform::OSStatus SimAudio::setPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                             std::uint32_t value) {
  if (serverDown) return kAudioHardwareUnspecifiedError;
  auto device = devices.find(object);
  if (device == devices.end()) return kAudioHardwareBadObjectError;
  if (!isMute(address) || !device->second.settable || device->second.writesFail) {
    return kAudioHardwareUnknownPropertyError;
  }
  ++device->second.writes;
  device->second.muted = value != 0;
  notify(object, platform::kAudioDevicePropertyMute);
  return kAudioHardwareNoError;
}

platform::AudioSettable SimAudio::isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address) {
  if (serverDown) return {kAudioHardwareUnspecifiedError, false};
  auto device = devices.find(object);
  if (device == devices.end()) return {kAudioHardwareBadObjectError, false};
  if (!isMute(address)) return {kAudioHardwareUnknownPropertyError, false};
  return {kAudioHardwareNoError, device->second.settable};
}

platform::AudioListener SimAudio::addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                                      std::function<void()> block) {
  bool listenable = isDefaultOutput(object, address)
                        ? defaultListenable
                        : !serverDown && devices.contains(object) && devices[object].listenable && isMute(address);
  if (!listenable) return {kAudioHardwareUnspecifiedError, 0};
  std::uint64_t token = nextToken_++;
  listeners_[token] = {object, address, std::move(block)};
  return {kAudioHardwareNoError, token};
}

void SimAudio::removePropertyListener(AudioObjectID, const AudioObjectPropertyAddress&, std::uint64_t token) {
  listeners_.erase(token);
}

void SimAudio::switchDefault(AudioObjectID device) {
  defaultOutput = device;
  notify(platform::kAudioObjectSystemObject, platform::kAudioHardwarePropertyDefaultOutputDevice);
}

void SimAudio::serverGoes() {
  serverDown = true;
  notify(platform::kAudioObjectSystemObject, platform::kAudioHardwarePropertyDefaultOutputDevice);
}

void SimAudio::serverComes() {
  serverDown = false;
  notify(platform::kAudioObjectSystemObject, platform::kAudioHardwarePropertyDefaultOutputDevice);
}

void SimAudio::userSetsMute(AudioObjectID device, bool muted) {
  devices[device].muted = muted;
  notify(device, platform::kAudioDevicePropertyMute);
}

void SimAudio::notify(AudioObjectID object, std::uint32_t selector) {
  for (auto& [token, listener] : listeners_) {
    if (listener.object != object || listener.address.mSelector != selector) continue;
    loop_.post([this, token = token] {
      auto found = listeners_.find(token);
      if (found != listeners_.end()) found->second.block();
    });
  }
}

}  // namespace sim
