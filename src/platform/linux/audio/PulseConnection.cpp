/*
 * Keeps one PulseAudio context on the GLib loop. context() hands out the ready one or runs
 * connect(), which waits for the ready state, subscribes, and lets events_.ready ask its first
 * question before ready_ is set. A failed attempt, or a loss that stateChanged sees later, runs
 * events_.down and may arm the retry timer, which comes back through context(). The waits serve
 * the loop, so other code can call in meanwhile.
 */
#include "platform/linux/audio/PulseConnection.h"

#include <algorithm>

#include "platform/linux/audio/PulseAnswers.h"

namespace linuxdesktop {

namespace {

// A local server answers within a millisecond; these only bound a server that hangs.
constexpr double connectTimeout = 2;
constexpr double answerTimeout = 1;
// A restarted server answers within a few hundred milliseconds.
constexpr double firstRetry = 0.05;
constexpr double longestRetry = 2;

}  // namespace

PulseConnection::PulseConnection(GlibMainLoop& loop, Events events)
    : loop_(loop), events_(std::move(events)), retryDelay_(firstRetry) {}

PulseConnection::~PulseConnection() {
  if (retry_) retry_->cancel();
  close();
  if (mainloop_ != nullptr) pa_glib_mainloop_free(mainloop_);
}

pa_context* PulseConnection::context() {
  if (ready_) return context_;
  // A call made while connecting (from something the wait dispatched) does not start another attempt.
  if (connecting_) return nullptr;
  // A context that failed after being ready is still held, as stateChanged only clears ready_; it
  // is released here before a new one takes its place.
  close();
  connecting_ = true;
  bool connected = connect();
  connecting_ = false;
  if (connected) {
    retryDelay_ = firstRetry;
    return context_;
  }
  close();
  events_.down();
  retryLater();
  return nullptr;
}

void PulseConnection::retryLater() {
  if (retry_ || !events_.wanted()) return;
  retry_ = loop_.after(retryDelay_, [this] {
    // Cleared first, or retryLater would take this timer for a pending one and arm no other.
    retry_.reset();
    if (ready_ || !events_.wanted()) return;
    // Doubled before the attempt, because a failure inside context() arms the next timer with it:
    // 0.05 s, then 0.1, 0.2 and so on up to 2.
    retryDelay_ = std::min(retryDelay_ * 2, longestRetry);
    context();
  });
}

bool PulseConnection::connect() {
  if (mainloop_ == nullptr) mainloop_ = pa_glib_mainloop_new(nullptr);  // GLib's default context
  context_ = pa_context_new(pa_glib_mainloop_get_api(mainloop_), "velimar-native");
  if (context_ == nullptr) return false;
  pa_context_set_state_callback(context_, &PulseConnection::stateChanged, this);
  pa_context_set_subscribe_callback(context_, &PulseConnection::eventArrived, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  loop_.runUntil(
      [this] {
        pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
      },
      connectTimeout);
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) return false;
  Completion subscribed;
  auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
  await(pa_context_subscribe(context_, mask, &Completion::fill, &subscribed), subscribed.answered);
  if (!subscribed.succeeded) return false;
  // The condition never holds, so this wait ends with the operation itself or at the timeout.
  finish(events_.ready(context_), [] { return false; });
  ready_ = true;
  return true;
}

void PulseConnection::close() {
  ready_ = false;
  if (context_ == nullptr) return;
  // Disconnecting reports a state change and cancels what is pending: nobody is to hear of either.
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_set_subscribe_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

// The callback sets answered while the loop runs, so it is taken by reference and read again after
// the wait.
bool PulseConnection::await(pa_operation* operation, const bool& answered) {
  finish(operation, [&answered] { return answered; });
  return answered;
}

void PulseConnection::finish(pa_operation* operation, const std::function<bool()>& answered) {
  if (operation == nullptr) return;
  loop_.runUntil([&] { return answered() || pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                 answerTimeout);
  if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
  pa_operation_unref(operation);
}

void PulseConnection::stateChanged(pa_context* context, void* data) {
  auto* self = static_cast<PulseConnection*>(data);
  // While connecting, ready_ is false and context() reports the failure itself; clearing ready_
  // below also keeps one loss from being reported twice.
  if (!self->ready_ || PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) return;
  self->ready_ = false;
  self->events_.down();
  self->retryLater();
}

void PulseConnection::eventArrived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                   void* data) {
  static_cast<PulseConnection*>(data)->events_.event(context, type, index);
}

}  // namespace linuxdesktop
