#pragma once
// The main loop on GLib's default main context, which the accessibility bus,
// the X connection and PulseAudio all plug into.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <glib.h>

#include "platform/MainLoop.h"

namespace linuxdesktop {

class TerminationSignals;

class GlibMainLoop final : public platform::MainLoop {
 public:
  // The termination signals reach onTerminationSignal's fn through signals;
  // without them, no signal is taken.
  explicit GlibMainLoop(TerminationSignals* signals = nullptr);
  // A loop of its own, for a thread that serves it (run, then quit from any thread).
  struct OwnContext {};
  explicit GlibMainLoop(OwnContext);
  ~GlibMainLoop() override;
  GlibMainLoop(const GlibMainLoop&) = delete;
  GlibMainLoop& operator=(const GlibMainLoop&) = delete;

  void post(std::function<void()> fn) override;
  std::shared_ptr<platform::Cancellable> after(double seconds, std::function<void()> fn) override;
  double now() override;
  void pause(double seconds) override;
  void onTerminationSignal(std::function<void()> fn) override;
  void run() override;
  // From any thread: run returns.
  void quit();
  GMainContext* context() const { return context_; }

  // Serves the loop until done() holds or the time is up; for tests and for
  // backends that must wait for an answer. False on timeout.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

 private:
  GlibMainLoop(GMainContext* context, TerminationSignals* signals);  // takes the reference
  static gboolean drain(gint fd, GIOCondition condition, gpointer self);
  // From any thread: fn runs next, ahead of everything still waiting.
  void postFirst(std::function<void()> fn);

  GMainContext* context_;
  GMainLoop* loop_;
  int wakeup_;  // eventfd
  GSource* wakeupSource_ = nullptr;
  TerminationSignals* signals_;
  std::mutex lock_;
  std::deque<std::function<void()>> posted_;
  std::size_t ahead_ = 0;  // how many at the front of posted_ came from postFirst
};

}  // namespace linuxdesktop
