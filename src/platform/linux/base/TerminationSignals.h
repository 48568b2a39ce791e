#pragma once
// SIGTERM, SIGINT and SIGHUP as an orderly end. Made first thing in main,
// before any other thread exists: the three are blocked in every thread and
// waited for by one thread of its own, so a signal never interrupts or kills
// the process, and is heard even while the main loop is busy.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace linuxdesktop {

class TerminationSignals {
 public:
  // Blocks the signals in the calling thread (and the threads it starts
  // later) so that one that comes before the waiting thread is made stays
  // pending for it; the constructor does it too.
  static void block();

  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Each fn runs on the signal thread at the first signal, in the order
  // added; later signals do nothing more. Until the first fn is added there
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
