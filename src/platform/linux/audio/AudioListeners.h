#pragma once
// The watches, and the notifications waiting for them. A watch's handler
// runs from the main loop, never inside one of our synchronous calls: those
// serve the loop while they wait, and a handler run there would change the
// caller's state under it. What arrives meanwhile waits until the outermost
// call has returned.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/MainLoop.h"

namespace linuxdesktop {

// What a watch hears of: one sink's mute, or (no sink) the default sink.
using Watched = std::optional<std::string>;

class AudioListeners : public std::enable_shared_from_this<AudioListeners> {
 public:
  explicit AudioListeners(platform::MainLoop& loop) : loop_(loop) {}

  // The watch lasts while the token is kept; dropping it also drops the
  // notifications still waiting for it.
  std::shared_ptr<void> add(Watched watched, std::function<void()> changed);
  // Every watch of watched now hears of it, once.
  void notify(const Watched& watched);
  bool anyOfDefaultSink() const;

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
    Watched watched;
    std::function<void()> changed;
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
