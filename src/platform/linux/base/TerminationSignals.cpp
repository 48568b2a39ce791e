/*
 * Turns the ending signals into calls on a dedicated thread. The constructor blocks them before
 * starting that thread, which inherits the mask and collects them with sigwait. The first one runs
 * the handlers registered so far, while the destructor ends the loop with kStop and joins.
 */
#include "platform/linux/base/TerminationSignals.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>

namespace linuxdesktop {

namespace {

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// Not a signal any sender uses: the destructor wakes the thread with it.
constexpr int kStop = SIGUSR2;

}  // namespace

void TerminationSignals::block() {
  sigset_t set = endingSignals();
  sigaddset(&set, kStop);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals() {
  block();
  thread_ = std::thread([this] { wait(); });
}

TerminationSignals::~TerminationSignals() {
  // Blocked like the others, kStop stays pending if the thread is busy in a handler, and sigwait
  // picks it up afterwards.
  pthread_kill(thread_.native_handle(), kStop);
  thread_.join();
}

void TerminationSignals::onSignal(std::function<void()> fn) {
  std::lock_guard guard(lock_);
  handlers_.push_back(std::move(fn));
}

void TerminationSignals::wait() {
  sigset_t set = endingSignals();
  sigaddset(&set, kStop);
  for (;;) {
    int number = 0;
    if (sigwait(&set, &number) != 0) continue;
    if (number == kStop) return;
    std::vector<std::function<void()>> handlers;
    {
      std::lock_guard guard(lock_);
      if (signalled_) continue;
      signalled_ = true;
      // Handlers run from a copy, outside the lock, so one that calls onSignal does not deadlock.
      handlers = handlers_;
    }
    if (handlers.empty()) std::_Exit(0);
    for (auto& fn : handlers) fn();
  }
}

}  // namespace linuxdesktop
