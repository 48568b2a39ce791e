/*
 * Runs the tap's callback on one thread that takes jobs from a queue in order, while callers
 * either wait for the answer or go on at once. One mutex guards the queue, the stop flag and the
 * answers.
 */
#include "platform/linux/keyboard/TapDecisions.h"

#include <chrono>

namespace linuxdesktop {

TapDecisions::TapDecisions(TapCallback callback)
    : callback_(std::move(callback)), thread_([this] { serve(); }) {}

TapDecisions::~TapDecisions() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  work_.notify_all();
  thread_.join();
}

std::optional<bool> TapDecisions::ask(const TapEvent& event) {
  auto answer = std::make_shared<Answer>();
  std::unique_lock guard(lock_);
  jobs_.push_back({event, answer});
  work_.notify_one();
  auto bound = std::chrono::duration<double>(kAnswerSeconds);
  // After a timeout the job still shares ownership of the Answer, so serve can write the late
  // result to live memory.
  if (!answered_.wait_for(guard, bound, [&] { return answer->given; })) return std::nullopt;
  return answer->swallow;
}

void TapDecisions::tell(TapEventType type) {
  TapEvent event;
  event.type = type;
  std::lock_guard guard(lock_);
  jobs_.push_back({event, nullptr});
  work_.notify_one();
}

void TapDecisions::serve() {
  std::unique_lock guard(lock_);
  for (;;) {
    work_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
    // Stopping wins over queued jobs: those left are never handed to the callback.
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The callback runs unlocked, so ask and tell can queue more meanwhile.
    guard.unlock();
    bool swallow = callback_(job.event);
    guard.lock();
    if (job.answer) {
      job.answer->given = true;
      job.answer->swallow = swallow;
      answered_.notify_all();
    }
  }
}

}  // namespace linuxdesktop
