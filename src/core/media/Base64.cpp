#include "core/media/Base64.h"

#include <array>

namespace core {

// By hand: ICU has no Base64, and the libraries here that do (OpenSSL, GnuTLS,
// GLib) are not worth linking into the pure core for twenty lines.
std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<char, 64> alphabet = {
      'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
      'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
      's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* cursor = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    *cursor++ = alphabet[group >> 18];
    *cursor++ = alphabet[group >> 12 & 63];
    *cursor++ = alphabet[group >> 6 & 63];
    *cursor++ = alphabet[group & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
    cursor[0] = alphabet[group >> 18];
    cursor[1] = alphabet[group >> 12 & 63];
    if (rest == 2) cursor[2] = alphabet[group >> 6 & 63];
  }
  return out;
}

}  // namespace core
