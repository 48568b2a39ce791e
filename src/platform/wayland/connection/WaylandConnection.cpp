/*
 * Shares one Wayland display connection between the GLib main loop and callers that wait in place.
 * A waiting caller dispatches only its own queue, so listeners on other queues do not run under
 * it, while the GSource callbacks read the socket and dispatch all queues. Each prepared read must
 * end in a read or a cancel, or other readers would hang. Once lost has run, the connection stays
 * dead: waits and binds fail, and the source does nothing.
 */
#include "platform/wayland/connection/WaylandConnection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace waylanddesktop {

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool variableSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
  static_cast<std::vector<Global>*>(data)->push_back({name, interface, version});
}

void onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto& globals = *static_cast<std::vector<Global>*>(data);
  // The list follows the compositor for as long as the registry lives, not just at the start.
  std::erase_if(globals, [name](const Global& global) { return global.name == name; });
}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

void onSyncDone(void* data, wl_callback* callback, std::uint32_t) {
  *static_cast<bool*>(data) = true;
  // An answered callback is destroyed here, so roundtrip destroys only an unanswered one.
  wl_callback_destroy(callback);
}

constexpr wl_callback_listener kSyncListener{onSyncDone};

}  // namespace

struct WaylandConnection::Source {
  GSource base;
  WaylandConnection* connection;
};

EventQueue::~EventQueue() {
  // Taken off the list first, so the main loop no longer visits it. The queue refers to its
  // connection and must be destroyed before it.
  std::erase(connection_.queues_, queue_);
  wl_event_queue_destroy(queue_);
}

std::unique_ptr<WaylandConnection> WaylandConnection::connect(double seconds) {
  // wl_display_connect would fall back to a default socket name, so without either variable no
  // connection is tried.
  if (!variableSet("WAYLAND_DISPLAY") && !variableSet("WAYLAND_SOCKET")) return nullptr;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
  if (!connection->readRegistry(seconds)) return nullptr;
  return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
  // Static because GLib keeps the pointer for the life of the source.
  static GSourceFuncs funcs{prepare, check, dispatch, nullptr, nullptr, nullptr};
  source_ = g_source_new(&funcs, sizeof(Source));
  reinterpret_cast<Source*>(source_)->connection = this;
  poll_.fd = wl_display_get_fd(display_);
  poll_.events = G_IO_IN | G_IO_ERR | G_IO_HUP;
  g_source_add_poll(source_, &poll_);
  // Lets events be dispatched in a main loop that a listener runs from inside dispatch.
  g_source_set_can_recurse(source_, TRUE);
  g_source_attach(source_, nullptr);
}

WaylandConnection::~WaylandConnection() {
  if (source_ != nullptr) {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  // The registry lives on its queue and the queue on the display, so they go in this order.
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  registryQueue_.reset();
  wl_display_disconnect(display_);
}

bool WaylandConnection::readRegistry(double seconds) {
  registryQueue_ = createQueue();
  // The registry inherits its queue from the wrapper at creation. Moving it afterwards would leave
  // a gap in which events could land on the default queue. bindName and roundtrip use the same
  // device.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), registryQueue_->get());
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(registry_, &kRegistryListener, &globals_);
  return roundtrip(*registryQueue_, seconds);
}

// The pointer leads into globals_, which registry events change, so it must not be kept across a
// dispatch.
const Global* WaylandConnection::find(std::string_view interface) const {
  auto found = std::ranges::find(globals_, interface, &Global::interface);
  return found == globals_.end() ? nullptr : &*found;
}

std::unique_ptr<EventQueue> WaylandConnection::createQueue() {
  wl_event_queue* queue = wl_display_create_queue(display_);
  queues_.push_back(queue);
  return std::unique_ptr<EventQueue>(new EventQueue(*this, queue));
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t minVersion, std::uint32_t maxVersion,
                              const EventQueue& queue) {
  const Global* global = find(interface.name);
  if (global == nullptr || global->version < minVersion) return nullptr;
  return bindName(global->name, interface, maxVersion, queue);
}

void* WaylandConnection::bindName(std::uint32_t name, const wl_interface& interface, std::uint32_t maxVersion,
                                  const EventQueue& queue) {
  auto global = std::ranges::find(globals_, name, &Global::name);
  // The name may have been withdrawn since the caller learned it, and binding an unknown name or
  // the wrong interface is a protocol error that ends the connection.
  if (global == globals_.end() || global->interface != interface.name || !alive_) return nullptr;
  auto* wrapper = static_cast<wl_registry*>(wl_proxy_create_wrapper(registry_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue.get());
  // An announced version 5 with a maximum of 2 binds version 2; an announced version 1 binds 1.
  void* proxy = wl_registry_bind(wrapper, name, &interface, std::min(global->version, maxVersion));
  wl_proxy_wrapper_destroy(wrapper);
  return proxy;
}

bool WaylandConnection::flush() {
  if (!alive_) return false;
  // A full socket buffer means the compositor is behind: wait for it a little,
  // never for good.
  for (int tries = 0; tries < 100; ++tries) {
    if (wl_display_flush(display_) >= 0) return true;
    if (errno != EAGAIN) break;
    pollfd out{poll_.fd, POLLOUT, 0};
    // Ten milliseconds a try and a hundred tries make about a second before the connection is
    // given up.
    poll(&out, 1, 10);
  }
  lost();
  return false;
}

// A timeout returns false and leaves the connection usable; the other failures break out of the
// loop and mark it lost.
bool WaylandConnection::waitFor(const EventQueue& queue, const std::function<bool()>& done, double seconds) {
  double deadline = now() + seconds;
  while (alive_) {
    if (wl_display_dispatch_queue_pending(display_, queue.get()) < 0) break;
    if (done()) return true;
    // Nonzero means events are already queued, and these must be dispatched before reading more.
    if (wl_display_prepare_read_queue(display_, queue.get()) != 0) continue;
    if (!flush()) {
      wl_display_cancel_read(display_);
      break;
    }
    double left = deadline - now();
    if (left <= 0) {
      wl_display_cancel_read(display_);
      return false;
    }
    pollfd in{poll_.fd, POLLIN, 0};
    int ready = poll(&in, 1, std::max(1, static_cast<int>(left * 1000)));
    if (ready > 0) {
      // A failed read has ended the prepared read too, so no cancel follows.
      if (wl_display_read_events(display_) < 0) break;
    } else {
      wl_display_cancel_read(display_);
    }
  }
  lost();
  return false;
}

bool WaylandConnection::roundtrip(const EventQueue& queue, double seconds) {
  if (!alive_) return false;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue.get());
  // onSyncDone writes to this local, so the callback must not outlive the call.
  bool done = false;
  wl_callback* callback = wl_display_sync(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_callback_add_listener(callback, &kSyncListener, &done);
  bool answered = waitFor(queue, [&done] { return done; }, seconds);
  // Unanswered, the callback goes now: a late answer finds no listener.
  if (!answered) wl_callback_destroy(callback);
  return answered;
}

bool WaylandConnection::hasPending() {
  for (wl_event_queue* queue : queues_) {
    // Used as a test: preparing fails when the queue holds events, and when it succeeds it is
    // cancelled at once. The default queue is not in queues_ and is tried last.
    if (wl_display_prepare_read_queue(display_, queue) != 0) return true;
    wl_display_cancel_read(display_);
  }
  if (wl_display_prepare_read(display_) != 0) return true;
  wl_display_cancel_read(display_);
  return false;
}

void WaylandConnection::dispatchAll() {
  // A listener may destroy a queue (its service), so walk a copy and check.
  std::vector<wl_event_queue*> queues = queues_;
  for (wl_event_queue* queue : queues) {
    if (std::ranges::find(queues_, queue) == queues_.end()) continue;
    if (wl_display_dispatch_queue_pending(display_, queue) < 0) return lost();
  }
  if (wl_display_dispatch_pending(display_) < 0) lost();
}

void WaylandConnection::lost() {
  // Later calls do nothing, so the poll is removed once. A hung-up socket stays ready and would
  // keep waking the loop.
  if (!alive_) return;
  alive_ = false;
  // The source stays attached until the destructor, but polls nothing.
  g_source_remove_poll(source_, &poll_);
}

gboolean WaylandConnection::prepare(GSource* source, gint* timeout) {
  auto* self = reinterpret_cast<Source*>(source)->connection;
  *timeout = -1;
  if (!self->alive_) return FALSE;
  // Requests made since the last turn must go out before the loop sleeps, or their answers would
  // never come.
  self->flush();
  return self->alive_ && self->hasPending();
}

gboolean WaylandConnection::check(GSource* source) {
  auto* self = reinterpret_cast<Source*>(source)->connection;
  if (!self->alive_) return FALSE;
  // Events may also be queued without the socket being ready: a caller in waitFor reads for all
  // queues but dispatches one.
  return (self->poll_.revents & (G_IO_IN | G_IO_ERR | G_IO_HUP)) != 0 || self->hasPending();
}

gboolean WaylandConnection::dispatch(GSource* source, GSourceFunc, gpointer) {
  auto* self = reinterpret_cast<Source*>(source)->connection;
  if (!self->alive_) return G_SOURCE_CONTINUE;
  // A hangup with data still readable is not the end yet: the last events are read and dispatched
  // first.
  if ((self->poll_.revents & (G_IO_ERR | G_IO_HUP)) != 0 && (self->poll_.revents & G_IO_IN) == 0) {
    self->lost();
    return G_SOURCE_CONTINUE;
  }
  // When preparing fails, events are already waiting on the default queue; the read is skipped and
  // they are dispatched below.
  if ((self->poll_.revents & G_IO_IN) != 0 && wl_display_prepare_read(self->display_) == 0) {
    // The socket is read without blocking: nothing there is not an error.
    if (wl_display_read_events(self->display_) < 0) {
      self->lost();
      return G_SOURCE_CONTINUE;
    }
  }
  self->dispatchAll();
  return G_SOURCE_CONTINUE;
}

}  // namespace waylanddesktop
