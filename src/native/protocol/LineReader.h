#pragma once
// The line reader: reads command lines from a file descriptor on its own
// thread, decodes them, and hands each command to the main loop. It touches no
// session state; it writes only its own invalid-line events.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "native/protocol/Command.h"
#include "native/protocol/LineFramer.h"
#include "native/protocol/Output.h"
#include "platform/MainLoop.h"

namespace native {

class LineReader {
 public:
  using Handle = std::function<void(Command)>;
  // handle runs on the main loop for each command; endOfInput runs there too,
  // behind the last command.
  LineReader(Output& output, platform::MainLoop& loop, Handle handle, std::function<void()> endOfInput)
      : output_(output), loop_(loop), handle_(std::move(handle)), endOfInput_(std::move(endOfInput)) {}

  // Blocks until the end of input on fd.
  void run(int fd);

  // The bytes as they arrive, and their end: what run does with what it reads.
  void consume(std::string_view bytes);
  void finish();

  // Commands wait in the main loop's queue up to these limits; beyond them
  // the reader waits, and with it the host's writes, rather than the queue
  // growing without end when the host writes faster than the session works.
  static constexpr std::size_t maxQueuedCommands = 64;
  static constexpr std::size_t maxQueuedBytes = 4 << 20;

 private:
  struct Backlog {
    std::mutex lock;
    std::condition_variable drained;
    std::size_t commands = 0;
    std::size_t bytes = 0;
  };
  void line(const LineFramer::Line& line);

  Output& output_;
  platform::MainLoop& loop_;
  Handle handle_;
  std::function<void()> endOfInput_;
  LineFramer framer_;
  CommandDecoder decoder_;
  std::shared_ptr<Backlog> backlog_ = std::make_shared<Backlog>();
};

// The event written for a line that is not a command.
Message invalidLineEvent();

}  // namespace native
