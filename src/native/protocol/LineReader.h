#pragma once
// The line reader: reads command lines from a file descriptor on its own
// thread, decodes them, and hands each command to the main loop. It touches no
// session state; it writes only its own invalid-line events.

#include <functional>

#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "platform/MainLoop.h"

namespace native {

struct LineReader {
  int fd = 0;
  Output& output;
  platform::MainLoop& loop;
  std::function<void(Command)> handle;  // runs on the main loop
  std::function<void()> endOfInput;     // runs on the main loop, behind the last command

  // Blocks until end of input.
  void run();
};

// The event written for a line that is not a command.
Message invalidLineEvent();

}  // namespace native
