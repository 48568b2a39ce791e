#include "native/protocol/LineReader.h"

#include <cerrno>
#include <unistd.h>

#include "native/protocol/LineFramer.h"

namespace native {

Message invalidLineEvent() { return Message{{"event", "error"}, {"error", "invalidCommand"}}; }

void LineReader::run() {
  LineFramer framer;
  CommandDecoder decoder;
  auto onLine = [&](const LineFramer::Line& line) {
    std::optional<Command> command;
    if (!line.tooLong) command = decoder.decode(line.bytes);
    if (!command) {
      output.emit(invalidLineEvent());
      return;
    }
    loop.post([handle = handle, command = std::move(*command)]() mutable { handle(std::move(command)); });
  };
  std::string buffer(1 << 16, '\0');
  for (;;) {
    ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    framer.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)), onLine);
  }
  framer.finish(onLine);
  loop.post(endOfInput);
}

}  // namespace native
