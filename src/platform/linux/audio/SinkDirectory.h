#pragma once
// Which sink stands at which index on the present connection: the server
// names a sink by index in its events, and the same sink gets another index
// when the server restarts, so devices are sinks by name and the index only
// tells whose event it is.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace linuxdesktop {

class SinkDirectory {
 public:
  // The sink with this name was seen at this index.
  void seen(const std::string& name, std::uint32_t index) { atIndex_[index] = name; }
  // The name of the sink last seen at this index on the present connection.
  std::optional<std::string> nameAt(std::uint32_t index) const;
  // The connection is gone: the next one's indices say nothing yet.
  void forgetIndices() { atIndex_.clear(); }

 private:
  std::map<std::uint32_t, std::string> atIndex_;
};

}  // namespace linuxdesktop
