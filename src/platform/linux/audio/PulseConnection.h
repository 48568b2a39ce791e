#pragma once
// The one connection to the sound server, on the process's GLib main loop.
// Made on first use (the command mode never touches audio) and again on the
// first use after it was lost; while somebody wants it, a lost or refused
// connection is also tried again by itself, after 50 ms and then twice as
// long each time, up to 2 s, so that a server that comes back is heard of.
// It never starts a server of its own, and every wait for the server is
// bounded. Once connected it is subscribed to the events of sinks and of the
// server.

#include <cstdint>
#include <functional>
#include <memory>

#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/operation.h>
#include <pulse/subscribe.h>

#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

class PulseConnection {
 public:
  struct Events {
    // Connected and subscribed: what to ask first. The connection is ready once it is answered.
    std::function<pa_operation*(pa_context*)> ready;
    // These two run in the server's callbacks, where nothing may wait for the server.
    std::function<void(pa_context*, pa_subscription_event_type_t, std::uint32_t index)> event;
    std::function<void()> down;  // a ready connection failed, or an attempt to connect did
    std::function<bool()> wanted;  // whether to keep trying while there is no server
  };

  PulseConnection(GlibMainLoop& loop, Events events);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // The connected context, connecting first when there is none; null when no server answers.
  pa_context* context();

  // Serves the loop until answered holds or the operation ended without it.
  // Cancels an operation that is still running, so that its callback, which
  // points at the caller's state, never runs later. Takes the reference.
  bool await(pa_operation* operation, const bool& answered);

 private:
  bool connect();
  void close();
  void retryLater();
  void finish(pa_operation* operation, const std::function<bool()>& answered);
  static void stateChanged(pa_context* context, void* self);
  static void eventArrived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);

  GlibMainLoop& loop_;
  Events events_;
  pa_glib_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  bool ready_ = false;
  bool connecting_ = false;
  std::shared_ptr<platform::Cancellable> retry_;
  double retryDelay_;
};

}  // namespace linuxdesktop
