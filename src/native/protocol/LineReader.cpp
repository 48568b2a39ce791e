/*
 * Carries input from a blocking read loop to the main loop. Bytes go through the framer, each
 * framed line through the decoder, and each decoded command is posted for the handler. The reading
 * thread and the posted work share a counted backlog, which holds the reader back while too much
 * is queued.
 */
#include "native/protocol/LineReader.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace native {

Message invalidLineEvent() { return Message{{"event", "error"}, {"error", "invalidCommand"}}; }

void LineReader::line(const LineFramer::Line& line) {
  std::optional<Command> command;
  if (!line.tooLong) command = decoder_.decode(line.bytes);
  if (!command) return output_.emit(invalidLineEvent());
  std::size_t bytes = line.bytes.size();
  {
    std::unique_lock guard(backlog_->lock);
    // Six queued lines of 650000 bytes leave no room for a seventh, since 4550000 exceeds 4194304.
    // An empty queue admits any size, so no single line can wait forever.
    backlog_->drained.wait(guard, [&] {
      return backlog_->commands == 0 ||
             (backlog_->commands < maxQueuedCommands && backlog_->bytes + bytes <= maxQueuedBytes);
    });
    ++backlog_->commands;
    backlog_->bytes += bytes;
  }
  // Counts drop only after the handler returns, so a running command still occupies its place.
  loop_.post([handle = handle_, backlog = backlog_, bytes, command = std::move(*command)]() mutable {
    handle(std::move(command));
    std::lock_guard guard(backlog->lock);
    --backlog->commands;
    backlog->bytes -= bytes;
    backlog->drained.notify_one();
  });
}

void LineReader::consume(std::string_view bytes) {
  framer_.feed(bytes, [this](const LineFramer::Line& framed) { line(framed); });
}

void LineReader::finish() {
  framer_.finish([this](const LineFramer::Line& framed) { line(framed); });
  loop_.post(endOfInput_);
}

void LineReader::run(int fd) {
  std::string buffer(1 << 16, '\0');
  for (;;) {
    ssize_t count = ::read(fd, buffer.data(), buffer.size());
    // An interrupted read is retried; any other error ends input just as zero bytes does.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    consume(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  }
  finish();
}

}  // namespace native
