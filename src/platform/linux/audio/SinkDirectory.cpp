#include "platform/linux/audio/SinkDirectory.h"

namespace linuxdesktop {

namespace {

constexpr platform::AudioObjectID firstSinkDevice = 2;
// Devices from here on are sinks' own; below, a sink's index moved by two.
constexpr platform::AudioObjectID firstOwnDevice = 0x80000000;

}  // namespace

platform::AudioObjectID SinkDirectory::device(const std::string& name, std::uint32_t index) {
  auto [known, added] = byName_.try_emplace(name, platform::kAudioObjectUnknown);
  if (added) {
    std::optional<platform::AudioObjectID> byIndex = deviceFor(index);
    known->second = byIndex && !names_.contains(*byIndex) ? *byIndex : nextOwn_++;
    names_.emplace(known->second, name);
  }
  atIndex_[index] = known->second;
  return known->second;
}

std::optional<std::string> SinkDirectory::name(platform::AudioObjectID device) const {
  auto found = names_.find(device);
  if (found == names_.end()) return std::nullopt;
  return found->second;
}

std::optional<platform::AudioObjectID> SinkDirectory::deviceFor(std::uint32_t index) {
  if (index >= firstOwnDevice - firstSinkDevice) return std::nullopt;
  return index + firstSinkDevice;
}

std::optional<std::uint32_t> SinkDirectory::indexFor(platform::AudioObjectID device) {
  if (device < firstSinkDevice || device >= firstOwnDevice) return std::nullopt;
  return device - firstSinkDevice;
}

std::optional<platform::AudioObjectID> SinkDirectory::deviceAt(std::uint32_t index) const {
  auto found = atIndex_.find(index);
  if (found == atIndex_.end()) return std::nullopt;
  return found->second;
}

}  // namespace linuxdesktop
