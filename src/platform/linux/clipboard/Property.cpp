/*
 * Moves window properties between the X server and byte vectors. Xlib passes format 32 items as
 * arrays of unsigned long, so reads pack them with wordBytes and writes widen them again with
 * wordsOf; other formats pass through unchanged. Both directions run under an error trap, because
 * the window can belong to another client and vanish.
 */
#include "platform/linux/clipboard/Property.h"

#include <cstring>

namespace linuxdesktop::clipboard {

namespace {

// No selection content we take is larger; a bigger property is refused
// rather than read in part.
constexpr long kMaxPropertyBytes = 256L << 20;

}  // namespace

platform::Bytes wordBytes(std::span<const unsigned long> words) {
  platform::Bytes bytes(words.size() * 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Keeps the low 32 bits, so two words give 8 bytes even where a long has 8.
    auto word = static_cast<std::uint32_t>(words[i]);
    std::memcpy(bytes.data() + i * 4, &word, 4);
  }
  return bytes;
}

std::vector<unsigned long> wordsOf(std::span<const std::uint8_t> bytes) {
  // A tail shorter than a word is dropped: 10 bytes give 2 words.
  std::vector<unsigned long> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + i * 4, 4);
    words[i] = word;
  }
  return words;
}

std::optional<PropertyValue> readProperty(X11Connection& x11, ::Window window, Atom property, bool remove) {
  if (!x11.alive()) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = Success;
  int error = x11.trapReplyErrors([&] {
    // The length is counted in 4-byte units. The server deletes only a property it returned to its
    // end, so an oversized one stays in place.
    status = XGetWindowProperty(x11.display(), window, property, 0, kMaxPropertyBytes / 4, remove ? True : False,
                                AnyPropertyType, &type, &format, &count, &after, &data);
  });
  std::optional<PropertyValue> value;
  // A missing property is no error: it arrives as Success with type None.
  if (error == 0 && status == Success && type != None && after == 0) {
    value = PropertyValue{type, format, {}};
    if (format == 32) {
      value->bytes = wordBytes({reinterpret_cast<const unsigned long*>(data), count});
    } else {
      const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
      value->bytes.assign(begin, begin + count * static_cast<unsigned long>(format / 8));
    }
  }
  if (data != nullptr) XFree(data);
  return value;
}

bool writeProperty(X11Connection& x11, ::Window window, Atom property, Atom type, int format,
                   std::span<const std::uint8_t> bytes, int mode) {
  // Declared out here because data points into it until the request is made.
  std::vector<unsigned long> words;
  const unsigned char* data = bytes.data();
  auto count = static_cast<int>(bytes.size() / static_cast<std::size_t>(format / 8));
  if (format == 32) {
    words = wordsOf(bytes);
    data = reinterpret_cast<const unsigned char*>(words.data());
  }
  return x11.trapErrors([&] { XChangeProperty(x11.display(), window, property, type, format, mode, data, count); }) ==
         0;
}

}  // namespace linuxdesktop::clipboard
