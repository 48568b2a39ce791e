/*
 * Copies a property out of Xlib's buffer into an owned value, and reads 32-bit items back from it.
 */
#include "platform/shared/session/WindowProperty.h"

#include <cstring>

namespace linuxdesktop {

WindowProperty windowProperty(Atom type, int format, const unsigned char* data, unsigned long count) {
  WindowProperty property{type, format, {}};
  // The unit is the size in memory: where long has 8 bytes, three items of format 32 take 24
  // bytes, not 12. An unknown format gives 0 and leaves bytes empty.
  std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : format == 8 ? 1 : 0;
  if (data != nullptr && unit != 0) property.bytes.assign(reinterpret_cast<const char*>(data), count * unit);
  return property;
}

std::vector<unsigned long> longsOf(const WindowProperty& property) {
  if (property.format != 32) return {};
  std::vector<unsigned long> values(property.bytes.size() / sizeof(unsigned long));
  if (!values.empty()) std::memcpy(values.data(), property.bytes.data(), values.size() * sizeof(unsigned long));
  return values;
}

}  // namespace linuxdesktop
