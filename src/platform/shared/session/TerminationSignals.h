#pragma once
// SIGTERM, SIGINT and SIGHUP as an orderly end. A handler, installed by the
// program's first initialiser, only writes the signal to a pipe (and, with
// SA_RESTART, leaves the call it interrupts to go on), so that no thread is
// ever killed by one; a thread of its own reads the pipe, so a signal is
// heard even while the main loop is busy.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace linuxdesktop {

class TerminationSignals {
 public:
  // Installs the handler; from then on a signal waits in the pipe for the
  // thread below. Idempotent; the constructor calls it too.
  static void install();

  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Each fn runs on the signal thread at the first signal, in the order
  // added; later signals do nothing more. One added after the first signal
  // runs at once, on the caller's thread. Until the first fn is added there
  // is nothing to put in order, and a signal ends the process at once with
  // status 0.
  void onSignal(std::function<void()> fn);

 private:
  void wait();

  std::mutex lock_;
  std::vector<std::function<void()>> handlers_;
  bool signalled_ = false;
  std::thread thread_;
};

}  // namespace linuxdesktop
