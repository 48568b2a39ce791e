#include "platform/shared/session/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace linuxdesktop {

namespace {

int pipeEnds[2] = {-1, -1};  // read, write
constexpr char kStop = 0;    // what the destructor writes; signals write their number

void onSignal(int number) {
  int saved = errno;
  char byte = static_cast<char>(number);
  [[maybe_unused]] ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

void TerminationSignals::install() {
  if (pipeEnds[0] >= 0) return;
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = &linuxdesktop::onSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

TerminationSignals::TerminationSignals() {
  install();
  thread_ = std::thread([this] { wait(); });
}

TerminationSignals::~TerminationSignals() {
  [[maybe_unused]] ssize_t written = write(pipeEnds[1], &kStop, 1);
  thread_.join();
}

void TerminationSignals::onSignal(std::function<void()> fn) {
  {
    std::lock_guard guard(lock_);
    handlers_.push_back(fn);
    if (!signalled_) return;
  }
  // The signal came while the program was still adding its ends (after the
  // first, so the process lives on): this one runs at once.
  fn();
}

void TerminationSignals::wait() {
  for (;;) {
    char byte = kStop;
    ssize_t got = read(pipeEnds[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || byte == kStop) return;
    std::vector<std::function<void()>> handlers;
    {
      std::lock_guard guard(lock_);
      if (signalled_) continue;
      signalled_ = true;
      handlers = handlers_;
    }
    if (handlers.empty()) std::_Exit(0);
    for (auto& fn : handlers) fn();
  }
}

}  // namespace linuxdesktop
