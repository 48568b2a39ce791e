#pragma once
// Whether a target is held, as the shortcut engine must see it when it
// decides a key away from the session: the session's own word, unless
// actions the engine fired that change it (a press that captures, a cancel
// that forgets) are still on their way to the session; then what the last
// of them will leave. A capture is taken to succeed until the session says
// otherwise. With nothing on its way, the session's word holds, so a
// change that comes from a command counts as soon as the session makes it.

#include <cstddef>

namespace core {

class HeldTarget {
 public:
  // The session's target, each time it changes.
  void published(bool held) { session_ = held; }
  // An action that will capture (true) or forget (false) the target was sent.
  void sent(bool willHold) {
    ++onTheirWay_;
    expected_ = willHold;
  }
  // The session has run one of the actions sent.
  void arrived() {
    if (onTheirWay_ > 0) --onTheirWay_;
  }
  bool held() const { return onTheirWay_ > 0 ? expected_ : session_; }

 private:
  bool session_ = false;
  bool expected_ = false;
  std::size_t onTheirWay_ = 0;
};

}  // namespace core
