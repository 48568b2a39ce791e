#include "platform/linux/accessibility/Stalls.h"

#include <iterator>

namespace linuxdesktop {

void Stalls::record(const std::string& busName, double now) {
  // Applications that stalled once and were never asked again are swept out here.
  for (auto entry = until_.begin(); entry != until_.end();) {
    entry = entry->second <= now ? until_.erase(entry) : std::next(entry);
  }
  until_[busName] = now + quietSeconds_;
}

bool Stalls::stalled(const std::string& busName, double now) {
  auto found = until_.find(busName);
  if (found == until_.end()) return false;
  if (now < found->second) return true;
  until_.erase(found);
  return false;
}

}  // namespace linuxdesktop
