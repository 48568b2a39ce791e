#pragma once
// Devices are sinks by name, so that a sink keeps its device when the server
// restarts and numbers its sinks anew (a mute made before the restart is
// still known as ours after it). A sink first seen gets its index moved past
// 0 (no device) and 1 (the system object), unless that device is another
// sink's already; then one of its own, above every index.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/AudioHardware.h"

namespace linuxdesktop {

class SinkDirectory {
 public:
  // The device of the sink with this name, seen now at this index.
  platform::AudioObjectID device(const std::string& name, std::uint32_t index);
  // The name of the device's sink, once it has been seen.
  std::optional<std::string> name(platform::AudioObjectID device) const;
  // The device a sink first seen at this index gets, unless another sink has it;
  // and the other way round, the index a device not seen yet stands for.
  static std::optional<platform::AudioObjectID> deviceFor(std::uint32_t index);
  static std::optional<std::uint32_t> indexFor(platform::AudioObjectID device);
  // The device of the sink last seen at this index on the present connection.
  std::optional<platform::AudioObjectID> deviceAt(std::uint32_t index) const;
  // The connection is gone: the next one's indices say nothing yet.
  void forgetIndices() { atIndex_.clear(); }

 private:
  std::map<std::string, platform::AudioObjectID> byName_;
  std::map<platform::AudioObjectID, std::string> names_;
  std::map<std::uint32_t, platform::AudioObjectID> atIndex_;
  platform::AudioObjectID nextOwn_ = 0x80000000;
};

}  // namespace linuxdesktop
