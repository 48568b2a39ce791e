#include "native/protocol/Output.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace native {

// Setting O_NONBLOCK on the inherited descriptor would change it for the
// host too. A socket (what Node gives a child for its pipes) is sent to
// without waiting, call by call; a pipe is written through a description of
// its own, opened non-blocking. Anything else (a file, a terminal) is
// written as it is, blocking.
StandardOutput::StandardOutput(int fd) : fd_(fd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return;
  if (S_ISSOCK(info.st_mode)) {
    socket_ = true;
  } else if (S_ISFIFO(info.st_mode)) {
    ownFd_ = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (ownFd_ >= 0) fd_ = ownFd_;
  }
}

StandardOutput::~StandardOutput() {
  if (ownFd_ >= 0) close(ownFd_);
  if (wake_ >= 0) close(wake_);
}

void StandardOutput::ending() {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
}

void StandardOutput::end() {
  ending();
  std::lock_guard guard(lock_);  // a line another thread is writing is finished or given up first
  ended_ = true;
}

bool StandardOutput::waitWritable() {
  pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_, POLLIN, 0}};
  for (;;) {
    int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if ((fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) return true;  // a failure shows in the write
    return false;
  }
}

void StandardOutput::writeLine(std::string_view line) {
  std::lock_guard guard(lock_);
  if (ended_) return;
  buffer_.assign(line);
  buffer_.push_back('\n');
  const char* data = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    ssize_t written = socket_ ? ::send(fd_, data, left, MSG_DONTWAIT | MSG_NOSIGNAL) : ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && waitWritable()) continue;
      return;  // the host has gone, or we are ending; nothing to tell it
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace native
