#pragma once
// The event tap on a thread of its own, with its own X connection, keymap
// and loop, and its callback on another (TapDecisions): a press that waits
// for its answer waits for the engine alone, never for the main loop, which
// may be busy with a long command for seconds. Other threads reach the tap
// through call and post.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <thread>

#include "platform/linux/keyboard/TapEvent.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class KeyboardTap;
class Keymap;
class TapDecisions;

class TapThread {
 public:
  // borrowed is asked from the tap's thread. Check opened() afterwards.
  TapThread(std::function<bool(KeyCode)> borrowed, TapCallback callback);
  ~TapThread();
  TapThread(const TapThread&) = delete;
  TapThread& operator=(const TapThread&) = delete;

  // Whether the tap's connection and XInput 2.2 are there.
  bool opened() const { return tap_ != nullptr; }
  // From any thread.
  bool enabled() const;
  bool grabs(KeyCode code) const;
  bool onCallbackThread() const;

  // Runs fn on the tap's thread and waits for its result (at most a second:
  // a hung X server must not hang the caller too); false when it did not
  // run in time. fn must hold what it uses: it may run after the wait.
  bool call(std::function<bool(KeyboardTap&)> fn);
  // Runs fn on the tap's thread later.
  void post(std::function<void(KeyboardTap&)> fn);

 private:
  void open(std::function<bool(KeyCode)> borrowed);
  void onEvent(const XEvent& event);

  GlibMainLoop loop_{GlibMainLoop::OwnContext{}};
  std::unique_ptr<TapDecisions> decisions_;
  std::unique_ptr<X11Connection> x11_;
  std::unique_ptr<Keymap> keymap_;
  std::unique_ptr<KeyboardTap> tap_;
  int xkbEventBase_ = -1;
  bool keymapRefreshQueued_ = false;
  std::thread thread_;
};

}  // namespace linuxdesktop
