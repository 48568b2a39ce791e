#pragma once
// One open key tap on sway: its own thread and GLib context, on which the
// binding events arrive and the listener is called (a busy main loop never
// delays a chord), and the bindings of what the session listens for. Every
// change is made on that thread: from another thread, the caller waits for
// it a bounded time; from the thread itself (the listener), it is made once
// the event being delivered returns.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/KeyTap.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/sway/ChordBindings.h"
#include "platform/wayland/sway/HeldChords.h"
#include "platform/wayland/sway/SwayShortcuts.h"

namespace waylanddesktop::sway {

class SwayTapThread {
 public:
  // Connects to sway at socket; check opened() afterwards.
  SwayTapThread(std::string socket, platform::KeyTap::Listener listener);
  // Removes the bindings.
  ~SwayTapThread();
  SwayTapThread(const SwayTapThread&) = delete;
  SwayTapThread& operator=(const SwayTapThread&) = delete;

  bool opened() const { return opened_; }
  // From any thread. A connection to sway that breaks disables the tap and
  // tells the listener (Loss::timedOut).
  bool enabled() const { return enabled_; }
  // Connects again and binds what was asked last.
  void enable();
  // Binds for listening, replacing the bindings before; false when part of
  // it cannot be bound (what can is bound) or sway refused it.
  bool listenFor(const platform::Listening& listening);

 private:
  // Runs fn on the thread: its result, or false when it did not return in
  // time; from the thread itself, fn runs later and this says true.
  bool run(std::function<bool()> fn);
  bool connect();
  bool bind();
  void heard(std::size_t binding, bool pressed);
  void lose();

  std::string socket_;
  platform::KeyTap::Listener listener_;
  linuxdesktop::GlibMainLoop loop_{linuxdesktop::GlibMainLoop::OwnContext{}};
  // On the thread only:
  std::unique_ptr<SwayShortcuts> shortcuts_;
  ChordBindings wanted_;
  HeldChords held_;
  std::atomic<bool> opened_ = false;
  std::atomic<bool> enabled_ = false;
  std::thread thread_;
};

}  // namespace waylanddesktop::sway
