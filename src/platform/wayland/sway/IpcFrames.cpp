/*
 * Packs requests into i3-ipc frames and cuts received bytes back into messages: 6 bytes of magic,
 * the payload length and the type as 4 bytes each in the machine's own order, then the payload. A
 * wrong magic or an oversized length sets broken_, and while that is set next returns nothing.
 */
#include "platform/wayland/sway/IpcFrames.h"

#include <cstring>

namespace waylanddesktop::sway {

namespace {

constexpr std::string_view kMagic = "i3-ipc";
constexpr std::size_t kHeader = kMagic.size() + 8;

void append(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

std::uint32_t read32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

std::string frame(Request type, std::string_view payload) {
  std::string out(kMagic);
  append(out, static_cast<std::uint32_t>(payload.size()));
  append(out, static_cast<std::uint32_t>(type));
  out.append(payload);
  return out;
}

std::optional<Message> FrameReader::next() {
  if (broken_ || buffered_.size() < kHeader) return std::nullopt;
  if (std::string_view(buffered_).substr(0, kMagic.size()) != kMagic) {
    broken_ = true;
    return std::nullopt;
  }
  std::uint32_t length = read32(buffered_.data() + kMagic.size());
  if (length > kLargestPayload) {
    broken_ = true;
    return std::nullopt;
  }
  // A 5-byte payload needs 14 + 5 = 19 bytes; with fewer, buffered_ is left untouched for a later
  // call.
  if (buffered_.size() < kHeader + length) return std::nullopt;
  Message message{read32(buffered_.data() + kMagic.size() + 4), buffered_.substr(kHeader, length)};
  buffered_.erase(0, kHeader + length);
  return message;
}

}  // namespace waylanddesktop::sway
