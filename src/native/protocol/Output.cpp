#include "native/protocol/Output.h"

#include <cerrno>
#include <unistd.h>

namespace native {

void StandardOutput::writeLine(std::string_view line) {
  std::lock_guard guard(lock_);
  buffer_.assign(line);
  buffer_.push_back('\n');
  const char* data = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the host has gone; nothing to tell it
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace native
