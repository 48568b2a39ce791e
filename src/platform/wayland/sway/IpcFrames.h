#pragma once
// sway's IPC framing (the i3 one): the magic "i3-ipc", the payload's length
// and the message type as 32-bit numbers in the machine's order, then the
// JSON payload. Events carry the type with the high bit set.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace waylanddesktop::sway {

enum class Request : std::uint32_t { runCommand = 0, subscribe = 2, getOutputs = 3, getTree = 4, getVersion = 7 };

inline constexpr std::uint32_t kEventBit = 0x80000000u;
enum class Event : std::uint32_t { window = kEventBit | 3, binding = kEventBit | 5, shutdown = kEventBit | 6 };

std::string frame(Request type, std::string_view payload);

struct Message {
  std::uint32_t type = 0;
  std::string payload;
};

// Cuts a byte stream into messages. A stream that does not start with the
// magic, or announces a message over the limit, is broken for good.
class FrameReader {
 public:
  static constexpr std::uint32_t kLargestPayload = 64u << 20;

  void feed(std::string_view bytes) { buffered_.append(bytes); }
  std::optional<Message> next();
  bool broken() const { return broken_; }

 private:
  std::string buffered_;
  bool broken_ = false;
};

}  // namespace waylanddesktop::sway
