#pragma once
// The one connection of the process to the Wayland compositor: the
// registry's globals, binding them on a service's own event queue, and a
// GLib source on the default main context that reads the socket and
// dispatches every queue. A service that must wait for an answer waits on
// its own queue, with a deadline, so a frozen compositor costs that
// deadline and other services' events are not run from inside its wait.
// Everything runs on the main loop's thread.

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

namespace waylanddesktop {

struct Global {
  std::uint32_t name = 0;
  std::string interface;
  std::uint32_t version = 0;
};

// An event queue of one service; destroyed with its owner, before the connection.
class EventQueue {
 public:
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue();
  wl_event_queue* get() const { return queue_; }

 private:
  friend class WaylandConnection;
  EventQueue(class WaylandConnection& connection, wl_event_queue* queue) : connection_(connection), queue_(queue) {}
  class WaylandConnection& connection_;
  wl_event_queue* queue_;
};

class WaylandConnection {
 public:
  // The compositor named by WAYLAND_DISPLAY (a name in $XDG_RUNTIME_DIR, or
  // an absolute path) or WAYLAND_SOCKET; null when neither is set or nobody
  // answers. Without those variables this is not a Wayland session, whatever
  // sockets lie around. The registry has been read when this returns.
  static std::unique_ptr<WaylandConnection> connect(double seconds = 1.0);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }
  bool alive() const { return alive_; }
  const std::vector<Global>& globals() const { return globals_; }
  bool has(std::string_view interface) const { return find(interface) != nullptr; }
  const Global* find(std::string_view interface) const;

  std::unique_ptr<EventQueue> createQueue();
  // Binds the first global of the interface, at the lower of its version and
  // maxVersion, with its events on queue; null when there is none or it is
  // older than minVersion.
  void* bind(const wl_interface& interface, std::uint32_t minVersion, std::uint32_t maxVersion,
             const EventQueue& queue);
  // The same for the global of that name (one of several outputs).
  void* bindName(std::uint32_t name, const wl_interface& interface, std::uint32_t maxVersion, const EventQueue& queue);
  // The version a proxy was bound at.
  static std::uint32_t versionOf(void* proxy) { return wl_proxy_get_version(static_cast<wl_proxy*>(proxy)); }

  // Sends what is queued; false once the connection is lost.
  bool flush();
  // Dispatches queue's events until done() holds, for at most seconds; false
  // on timeout or a lost connection. Events of other queues stay queued for
  // the main loop.
  bool waitFor(const EventQueue& queue, const std::function<bool()>& done, double seconds);
  // Waits until the compositor has handled every request sent so far, and
  // queue has seen the events they caused.
  bool roundtrip(const EventQueue& queue, double seconds);

 private:
  friend class EventQueue;
  struct Source;

  explicit WaylandConnection(wl_display* display);
  bool readRegistry(double seconds);
  bool hasPending();
  void dispatchAll();
  void lost();
  static gboolean prepare(GSource* source, gint* timeout);
  static gboolean check(GSource* source);
  static gboolean dispatch(GSource* source, GSourceFunc, gpointer);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::unique_ptr<EventQueue> registryQueue_;
  std::vector<Global> globals_;
  std::vector<wl_event_queue*> queues_;  // every service queue, for the main loop's source
  GSource* source_ = nullptr;
  GPollFD poll_{};
  bool alive_ = true;
};

}  // namespace waylanddesktop
