#pragma once
// A private X connection for one thread, whose errors never reach the
// process-wide Xlib handlers: they are caught on this display alone, so the
// connection can live in a process whose handlers belong to someone else
// (a worker thread of ours, or the Node.js host of the addon).

#include <functional>
#include <memory>

#include <X11/Xlib.h>

namespace linuxdesktop {

class TrappedDisplay {
 public:
  // name as for XOpenDisplay (null: $DISPLAY); absent when it cannot be opened.
  static std::unique_ptr<TrappedDisplay> open(const char* name);
  ~TrappedDisplay();
  TrappedDisplay(const TrappedDisplay&) = delete;
  TrappedDisplay& operator=(const TrappedDisplay&) = delete;

  Display* display() const { return display_; }
  ::Window root() const { return DefaultRootWindow(display_); }
  // False once the connection broke; nothing may use the display then.
  bool alive() const { return alive_; }

  // Runs fn with the requests before and after it flushed; the code of the
  // first error fn caused, 0 when none.
  int trap(const std::function<void()>& fn);
  // The same for requests that wait for their replies, which report their
  // own errors before they return: no round trips of its own. Only after
  // trap() or other such requests, or an earlier error may count.
  int trapReplies(const std::function<void()>& fn);

 private:
  explicit TrappedDisplay(Display* display);

  Display* display_;
  bool alive_ = true;
};

}  // namespace linuxdesktop
