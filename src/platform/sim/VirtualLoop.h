#pragma once
// A main loop on a virtual clock. Nothing runs until a test advances the
// clock or drains the work that is due now. Changes of the simulated world
// scheduled with `schedule` happen at their time even while the main loop is
// paused, as another application would go on while we block.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/MainLoop.h"

namespace sim {

class VirtualLoop final : public platform::MainLoop {
 public:
  void post(std::function<void()> fn) override;
  std::shared_ptr<platform::Cancellable> after(double seconds, std::function<void()> fn) override;
  double now() override { return now_; }
  void pause(double seconds) override;
  void onTerminationSignal(std::function<void()> fn) override { termination_ = std::move(fn); }
  // Runs everything due until nothing is left but future work.
  void run() override { runUntilIdle(); }

  // Tests.
  void runUntilIdle();
  void advance(double seconds);
  // Something the world does at now + seconds.
  void schedule(double seconds, std::function<void()> fn);
  // SIGTERM arrives.
  void deliverTerminationSignal();
  std::size_t pendingTimers() const;

 private:
  struct Task {
    std::function<void()> fn;
    std::shared_ptr<bool> cancelled;
  };
  // (time, world first, sequence): the world's changes at a time come before
  // the main loop's work of that time.
  using Key = std::tuple<double, int, std::uint64_t>;

  bool runNext(double until, bool mainLoopToo);

  mutable std::mutex lock_;  // post may come from another thread
  std::map<Key, Task> queue_;
  std::uint64_t sequence_ = 0;
  double now_ = 0;
  std::function<void()> termination_;
};

}  // namespace sim
