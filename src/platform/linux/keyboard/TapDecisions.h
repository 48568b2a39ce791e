#pragma once
// Where the tap's callback runs: a thread of its own, fed in order. The tap
// waits for each answer only so long: a callback that does not answer in
// time costs the user a key that is let through, never a frozen keyboard.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/linux/keyboard/TapEvent.h"

namespace linuxdesktop {

class TapDecisions {
 public:
  // How long a key may wait for its answer. A person notices a key that
  // comes 50 ms late; the callback answers in microseconds (the engine
  // and a post to the main loop), and a scheduler slice of a busy machine
  // is a few milliseconds.
  static constexpr double kAnswerSeconds = 0.050;

  explicit TapDecisions(TapCallback callback);
  ~TapDecisions();
  TapDecisions(const TapDecisions&) = delete;
  TapDecisions& operator=(const TapDecisions&) = delete;

  // The callback's answer for event (swallow or not), after every event
  // handed over before; absent when it did not come within kAnswerSeconds
  // (it is dropped when it comes).
  std::optional<bool> ask(const TapEvent& event);
  // The news that the tap was lost, behind the events before it.
  void tell(TapEventType type);
  bool onItsThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Answer {
    bool given = false;
    bool swallow = false;
  };
  struct Job {
    TapEvent event;
    std::shared_ptr<Answer> answer;  // null: nobody waits
  };
  void serve();

  TapCallback callback_;
  std::mutex lock_;
  std::condition_variable work_;
  std::condition_variable answered_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace linuxdesktop
