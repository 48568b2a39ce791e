/*
 * Speaks sway's IPC over a non-blocking Unix socket, in two modes. At first request() sends one
 * frame and waits for one answer, both under a single deadline; run() and subscribe() go through
 * it. Once subscribe() has set handler_, a GLib source calls readable() instead. Both modes read
 * through reader_, so events that arrive right behind the subscription's answer are kept. A broken
 * connection ends in broke(), which closes the socket for good.
 */
#include "platform/wayland/sway/SwayIpc.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace waylanddesktop::sway {

namespace {

// Steady time: a change of the system clock neither stretches nor cuts a deadline.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool waitFor(int fd, short events, double deadline) {
  double left = deadline - now();
  if (left <= 0) return false;
  pollfd wanted{fd, events, 0};
  // poll counts whole milliseconds: with 0.0004 s left the cast gives 0, which would not wait at
  // all, so 1 is the least.
  return poll(&wanted, 1, std::max(1, static_cast<int>(left * 1000))) > 0;
}

}  // namespace

std::unique_ptr<SwayIpc> SwayIpc::connect(const std::string& path) {
  sockaddr_un address{};
  // sun_path must hold the terminating NUL too: a longer path would be cut short by snprintf and
  // name another socket.
  if (path.size() >= sizeof address.sun_path) return nullptr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<SwayIpc>(new SwayIpc(fd));
}

SwayIpc::~SwayIpc() {
  stopWatching();
  if (fd_ >= 0) close(fd_);
}

void SwayIpc::stopWatching() {
  if (watch_ == nullptr) return;
  g_source_destroy(watch_);
  g_source_unref(watch_);
  watch_ = nullptr;
}

// The socket is closed before the handler is told, so alive() is already false when it runs. With
// fd_ at -1 a second call does nothing, which keeps the notice to one.
void SwayIpc::broke() {
  if (fd_ < 0) return;
  stopWatching();
  close(fd_);
  fd_ = -1;
  if (handler_) handler_(Event::shutdown, std::nullopt);
}

bool SwayIpc::send(const std::string& bytes, double deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error here, where SIGPIPE would by
    // default end the process.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (!(n < 0 && errno == EAGAIN && waitFor(fd_, POLLOUT, deadline))) {
      return false;
    }
  }
  return true;
}

std::optional<Message> SwayIpc::receive(double deadline) {
  char buffer[65536];
  for (;;) {
    // One recv may bring several messages or part of one, so the buffer is asked before the
    // socket.
    if (auto message = reader_.next()) return message;
    if (reader_.broken()) return std::nullopt;
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      reader_.feed({buffer, static_cast<std::size_t>(n)});
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (!(n < 0 && errno == EAGAIN && waitFor(fd_, POLLIN, deadline))) {
      // Reached at the end of the stream (n is 0), on a real error, or when the deadline passes.
      return std::nullopt;
    }
  }
}

std::optional<nlohmann::json> SwayIpc::request(Request type, const std::string& payload, double seconds) {
  if (fd_ < 0 || handler_) return std::nullopt;
  double deadline = now() + seconds;
  std::optional<Message> answer;
  if (send(frame(type, payload), deadline)) answer = receive(deadline);
  // An answer that did not come in time would be taken for the next one's.
  if (!answer || answer->type != static_cast<std::uint32_t>(type)) {
    broke();
    return std::nullopt;
  }
  // With exceptions off, bad JSON comes back as discarded. The framing is still in step then, so
  // the connection stays open.
  nlohmann::json parsed = nlohmann::json::parse(answer->payload, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

bool SwayIpc::run(const std::string& commands, double seconds) {
  auto answer = request(Request::runCommand, commands, seconds);
  // The empty list is refused here because all_of would be true for it.
  if (!answer || !answer->is_array() || answer->empty()) return false;
  return std::ranges::all_of(*answer, [](const nlohmann::json& result) {
    return result.is_object() && result.value("success", false);
  });
}

bool SwayIpc::subscribe(const std::vector<std::string>& events, Handler handler, GMainContext* context) {
  auto answer = request(Request::subscribe, nlohmann::json(events).dump());
  if (!answer || !answer->value("success", false)) return false;
  // Set only after the answer: request() refuses once there is a handler, and a subscription that
  // fails must not call it.
  handler_ = std::move(handler);
  watch_ = g_unix_fd_source_new(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  g_source_set_callback(watch_, G_SOURCE_FUNC(readable), this, nullptr);
  g_source_attach(watch_, context);
  return true;
}

gboolean SwayIpc::readable(gint, GIOCondition, gpointer self) {
  auto* ipc = static_cast<SwayIpc*>(self);
  char buffer[65536];
  ssize_t n;
  while ((n = recv(ipc->fd_, buffer, sizeof buffer, 0)) > 0) ipc->reader_.feed({buffer, static_cast<std::size_t>(n)});
  // An end is only noted here: the messages read before it are still delivered below, and then
  // broke() tells the handler.
  bool ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
  while (auto message = ipc->reader_.next()) {
    nlohmann::json event = nlohmann::json::parse(message->payload, nullptr, false);
    if (!event.is_discarded()) ipc->handler_(static_cast<Event>(message->type), event);
  }
  if (ended || ipc->reader_.broken()) {
    ipc->broke();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace waylanddesktop::sway
