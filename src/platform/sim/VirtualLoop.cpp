/*
 * Runs queued tasks on a virtual clock from one map, whose key order decides what comes next.
 * runNext takes out a single task and moves the clock to its time; draining, advancing and pausing
 * repeat it up to a time limit. Work queued by a running task is therefore picked up in the same
 * pass if it falls within the limit.
 */
#include "platform/sim/VirtualLoop.h"

namespace sim {

namespace {

class Cancel final : public platform::Cancellable {
 public:
  explicit Cancel(std::shared_ptr<bool> flag) : flag_(std::move(flag)) {}
  // The entry stays queued until its turn, when runNext removes it without calling it.
  void cancel() override { *flag_ = true; }

 private:
  std::shared_ptr<bool> flag_;
};

constexpr int world = 0;
constexpr int mainLoop = 1;

}  // namespace

void VirtualLoop::post(std::function<void()> fn) {
  std::lock_guard guard(lock_);
  queue_.emplace(Key{now_, mainLoop, sequence_++}, Task{std::move(fn), std::make_shared<bool>(false)});
}

std::shared_ptr<platform::Cancellable> VirtualLoop::after(double seconds, std::function<void()> fn) {
  std::lock_guard guard(lock_);
  auto cancelled = std::make_shared<bool>(false);
  queue_.emplace(Key{now_ + seconds, mainLoop, sequence_++}, Task{std::move(fn), cancelled});
  return std::make_shared<Cancel>(cancelled);
}

void VirtualLoop::schedule(double seconds, std::function<void()> fn) {
  std::lock_guard guard(lock_);
  queue_.emplace(Key{now_ + seconds, world, sequence_++}, Task{std::move(fn), std::make_shared<bool>(false)});
}

bool VirtualLoop::runNext(double until, bool mainLoopToo) {
  Task task;
  {
    std::lock_guard guard(lock_);
    auto it = queue_.begin();
    // During a pause, main loop tasks are stepped over but stay queued, so later world changes
    // still run.
    while (it != queue_.end() && std::get<0>(it->first) <= until && !mainLoopToo &&
           std::get<1>(it->first) == mainLoop) {
      ++it;
    }
    if (it == queue_.end() || std::get<0>(it->first) > until) return false;
    // A task held back by a pause can be older than the clock, which must not go back for it.
    if (std::get<0>(it->first) > now_) now_ = std::get<0>(it->first);
    task = std::move(it->second);
    queue_.erase(it);
  }
  // The lock is released by now, because the task may call post or after, which take the same
  // non-recursive mutex. A cancelled task also returns true, so that the caller's loop goes on to
  // the next.
  if (!*task.cancelled) task.fn();
  return true;
}

void VirtualLoop::runUntilIdle() {
  while (runNext(now_, true)) {
  }
}

void VirtualLoop::advance(double seconds) {
  double until = now_ + seconds;
  while (runNext(until, true)) {
  }
  // The last task may lie before the limit: advancing by 1 from 5 with a task at 5.4 runs it at
  // 5.4, then leaves the clock at 6.
  now_ = until;
}

void VirtualLoop::pause(double seconds) {
  double until = now_ + seconds;
  while (runNext(until, false)) {
  }
  now_ = until;
}

// Ahead of every main loop task that is due, as the real loop runs it.
void VirtualLoop::deliverTerminationSignal() {
  if (!termination_) return;
  std::lock_guard guard(lock_);
  // The clock starts at 0, so time -1 sorts ahead of posted work and leaves the clock where it is.
  queue_.emplace(Key{-1, mainLoop, sequence_++}, Task{termination_, std::make_shared<bool>(false)});
}

std::size_t VirtualLoop::pendingTimers() const {
  std::lock_guard guard(lock_);
  std::size_t count = 0;
  // Posted tasks and world changes count here too, not just timers.
  for (const auto& [key, task] : queue_) count += !*task.cancelled;
  return count;
}

}  // namespace sim
