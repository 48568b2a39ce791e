#pragma once
// The main loop: the one thread that owns all session state.

#include <functional>
#include <memory>

namespace platform {

class Cancellable {
 public:
  virtual ~Cancellable() = default;
  virtual void cancel() = 0;
};

class MainLoop {
 public:
  virtual ~MainLoop() = default;
  // From any thread: run fn on the main loop, after everything posted before it.
  virtual void post(std::function<void()> fn) = 0;
  // Main loop only: run fn once, seconds from now, unless cancelled first.
  virtual std::shared_ptr<Cancellable> after(double seconds, std::function<void()> fn) = 0;
  // Seconds on a monotonic clock.
  virtual double now() = 0;
  // Block the main loop for a while: nothing posted runs meanwhile.
  virtual void pause(double seconds) = 0;
  // SIGTERM (and SIGINT, SIGHUP) no longer kills the process: fn runs on the
  // main loop once the work running now returns, ahead of the work still queued.
  virtual void onTerminationSignal(std::function<void()> fn) = 0;
  // Serve the loop until the process exits.
  virtual void run() = 0;
};

}  // namespace platform
