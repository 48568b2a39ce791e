#pragma once
// The listener blocks, and the notifications waiting for them. A block runs
// from the main loop, never inside one of our synchronous calls: those serve
// the loop while they wait, and a block run there would change the caller's
// state under it. What arrives meanwhile waits until the outermost call has
// returned.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/MainLoop.h"
#include "platform/linux/audio/AudioTarget.h"

namespace linuxdesktop {

class AudioListeners : public std::enable_shared_from_this<AudioListeners> {
 public:
  explicit AudioListeners(platform::MainLoop& loop) : loop_(loop) {}

  std::uint64_t add(const AudioTarget& target, std::function<void()> block);
  // Also drops the notifications still waiting for it.
  void remove(std::uint64_t token);
  // Every listener of target now hears of it, once.
  void notify(const AudioTarget& target);
  bool any(AudioTarget::Kind kind) const;

  // Held for the length of each synchronous call.
  class Call {
   public:
    explicit Call(AudioListeners& listeners) : listeners_(listeners) { ++listeners_.calls_; }
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    AudioListeners& listeners_;
  };

 private:
  struct Listener {
    AudioTarget target;
    std::function<void()> block;
  };
  void schedule();
  void deliver();

  platform::MainLoop& loop_;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t nextToken_ = 1;
  std::deque<std::uint64_t> waiting_;
  int calls_ = 0;
  bool scheduled_ = false;
};

}  // namespace linuxdesktop
