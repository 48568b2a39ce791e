#include "platform/shared/session/GlibMainLoop.h"

#include <algorithm>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

#include <glib-unix.h>

#include "platform/shared/session/TerminationSignals.h"

namespace linuxdesktop {

namespace {

class Timeout final : public platform::Cancellable {
 public:
  explicit Timeout(std::function<void()> fn) : fn_(std::move(fn)) {}
  ~Timeout() override { drop(); }
  void cancel() override {
    if (source_ != nullptr) g_source_destroy(source_);
    drop();
  }
  void arm(double seconds, GMainContext* context, const std::shared_ptr<Timeout>& self) {
    auto* holder = new std::shared_ptr<Timeout>(self);
    source_ = g_timeout_source_new(static_cast<guint>(seconds * 1000 + 0.5));
    g_source_set_callback(source_, &Timeout::fire, holder, &Timeout::release);
    g_source_attach(source_, context);
  }

 private:
  void drop() {
    if (source_ != nullptr) g_source_unref(source_);
    source_ = nullptr;
  }
  static gboolean fire(gpointer data) {
    auto self = *static_cast<std::shared_ptr<Timeout>*>(data);
    self->drop();
    auto fn = std::move(self->fn_);
    fn();
    return G_SOURCE_REMOVE;
  }
  static void release(gpointer data) { delete static_cast<std::shared_ptr<Timeout>*>(data); }

  std::function<void()> fn_;
  GSource* source_ = nullptr;
};

}  // namespace

GlibMainLoop::GlibMainLoop(TerminationSignals* signals)
    : GlibMainLoop(g_main_context_ref(g_main_context_default()), signals) {}

GlibMainLoop::GlibMainLoop(OwnContext) : GlibMainLoop(g_main_context_new(), nullptr) {}

GlibMainLoop::GlibMainLoop(GMainContext* context, TerminationSignals* signals)
    : context_(context),
      loop_(g_main_loop_new(context_, FALSE)),
      wakeup_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      signals_(signals) {
  wakeupSource_ = g_unix_fd_source_new(wakeup_, G_IO_IN);
  // A unix fd source calls a GUnixFDSourceFunc through the GSourceFunc slot.
  g_source_set_callback(wakeupSource_, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&GlibMainLoop::drain)),
                        this, nullptr);
  g_source_attach(wakeupSource_, context_);
}

GlibMainLoop::~GlibMainLoop() {
  g_source_destroy(wakeupSource_);
  g_source_unref(wakeupSource_);
  close(wakeup_);
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void GlibMainLoop::post(std::function<void()> fn) {
  {
    std::lock_guard guard(lock_);
    posted_.push_back(std::move(fn));
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeup_, &one, sizeof one);
}

void GlibMainLoop::postFirst(std::function<void()> fn) {
  {
    std::lock_guard guard(lock_);
    posted_.insert(posted_.begin() + static_cast<std::ptrdiff_t>(ahead_), std::move(fn));
    ++ahead_;
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeup_, &one, sizeof one);
}

// Runs what was posted, in order, one at a time, so that work posted first
// meanwhile runs next; other work posted meanwhile waits for the next round.
gboolean GlibMainLoop::drain(gint fd, GIOCondition, gpointer data) {
  auto* self = static_cast<GlibMainLoop*>(data);
  std::uint64_t count;
  [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
  std::size_t left;
  {
    std::lock_guard guard(self->lock_);
    left = self->posted_.size();
  }
  while (left > 0) {
    std::function<void()> fn;
    {
      std::lock_guard guard(self->lock_);
      if (self->posted_.empty()) break;
      if (self->ahead_ > 0) {
        --self->ahead_;
      } else {
        --left;
      }
      fn = std::move(self->posted_.front());
      self->posted_.pop_front();
    }
    fn();
  }
  return G_SOURCE_CONTINUE;
}

std::shared_ptr<platform::Cancellable> GlibMainLoop::after(double seconds, std::function<void()> fn) {
  auto timeout = std::make_shared<Timeout>(std::move(fn));
  timeout->arm(seconds, context_, timeout);
  return timeout;
}

double GlibMainLoop::now() { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

void GlibMainLoop::pause(double seconds) { g_usleep(static_cast<gulong>(seconds * 1e6)); }

// The end runs as soon as the work running now returns, not behind the
// commands still queued: the host asked us to go.
void GlibMainLoop::onTerminationSignal(std::function<void()> fn) {
  if (signals_ != nullptr) signals_->onSignal([this, fn = std::move(fn)] { postFirst(fn); });
}

void GlibMainLoop::run() { g_main_loop_run(loop_); }

void GlibMainLoop::quit() { g_main_loop_quit(loop_); }

bool GlibMainLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  if (done()) return true;
  // A short tick wakes the blocking iterations below, so that a condition
  // that no source of the loop announces (another process's work) is seen
  // within a few milliseconds, and the deadline is kept.
  GSource* tick = g_timeout_source_new(5);
  g_source_set_callback(tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(tick, context_);
  double end = now() + std::max(0.0, timeoutSeconds);
  bool finished = false;
  while (!(finished = done()) && now() < end) g_main_context_iteration(context_, TRUE);
  g_source_destroy(tick);
  g_source_unref(tick);
  return finished;
}

}  // namespace linuxdesktop
