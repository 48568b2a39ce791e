/*
 * Looks up an index without adding it, so an unseen one yields nothing.
 */
#include "platform/linux/audio/SinkDirectory.h"

namespace linuxdesktop {

std::optional<std::string> SinkDirectory::nameAt(std::uint32_t index) const {
  auto found = atIndex_.find(index);
  if (found == atIndex_.end()) return std::nullopt;
  return found->second;
}

}  // namespace linuxdesktop
