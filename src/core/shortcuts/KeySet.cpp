/*
 * Keeps the codes outside 0 to 127 in an unsorted vector searched from the front, each at most
 * once because insertOverflow() looks before it appends.
 */
#include "core/shortcuts/KeySet.h"

#include <algorithm>

namespace core {

bool KeySet::insertOverflow(std::int64_t code) {
  if (containsOverflow(code)) return false;
  overflow_.push_back(code);
  return true;
}

bool KeySet::eraseOverflow(std::int64_t code) {
  auto it = std::find(overflow_.begin(), overflow_.end(), code);
  if (it == overflow_.end()) return false;
  overflow_.erase(it);
  return true;
}

bool KeySet::containsOverflow(std::int64_t code) const {
  return std::find(overflow_.begin(), overflow_.end(), code) != overflow_.end();
}

}  // namespace core
