/*
 * Plays the server's side of sway's IPC on a Unix socket in a temporary folder. One thread polls
 * the listener and the clients, feeds what arrives to each client's frame reader and answers every
 * complete message. The test's thread reads the recorded commands, sends binding events or shuts
 * connections down. Both threads reach the clients and commands through lock_, which is held
 * during every send, so an event never lands in the middle of a reply.
 */
#include "wayland/swaytap/FakeSway.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace swaytaptest {

using waylanddesktop::sway::Message;
using waylanddesktop::sway::Request;

FakeSway::FakeSway() {
  char folder[] = "/tmp/velimar-fake-sway-XXXXXX";
  folder_ = mkdtemp(folder);
  socket_ = folder_ + "/ipc.sock";
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 8);
  // Started last: the socket already listens, so a client can connect as soon as the constructor
  // returns.
  thread_ = std::thread([this] { serve(); });
}

FakeSway::~FakeSway() {
  stopping_ = true;
  // An idle thread wakes from poll every 20 ms and then sees stopping_. Once it is joined, the
  // descriptors can be closed without the lock.
  thread_.join();
  for (Client& client : clients_) close(client.fd);
  close(listener_);
  std::filesystem::remove_all(folder_);
}

std::vector<std::string> FakeSway::commands() {
  std::lock_guard guard(lock_);
  return commands_;
}

std::optional<std::string> FakeSway::boundCommand(const std::string& binding) {
  std::lock_guard guard(lock_);
  // Searches from the newest command back, so a chord bound twice gives its latest command. The
  // prefix's trailing space keeps "Shift+k" from matching a longer key name.
  for (auto command = commands_.rbegin(); command != commands_.rend(); ++command) {
    if (command->starts_with(binding)) return command->substr(binding.size());
  }
  return std::nullopt;
}

void FakeSway::send(int fd, std::uint32_t type, const std::string& payload) {
  std::string bytes = waylanddesktop::sway::frame(static_cast<Request>(type), payload);
  // With MSG_NOSIGNAL a client that has gone makes the send fail instead of ending the test
  // process with SIGPIPE.
  [[maybe_unused]] ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FakeSway::fire(const std::string& command) {
  nlohmann::json event{{"change", "run"}, {"binding", {{"command", command}}}};
  std::lock_guard guard(lock_);
  for (Client& client : clients_) {
    if (client.subscribed) send(client.fd, static_cast<std::uint32_t>(waylanddesktop::sway::Event::binding), event.dump());
  }
}

// The serving thread sees the end and closes the connections itself.
void FakeSway::dropSubscribers() {
  std::lock_guard guard(lock_);
  for (Client& client : clients_) {
    // Shut down, not closed: the descriptor stays valid for a poll in progress, and its number
    // can't be reused while clients_ still lists it.
    if (client.subscribed) shutdown(client.fd, SHUT_RDWR);
  }
}

bool FakeSway::answer(Client& client) {
  char buffer[4096];
  ssize_t n = recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  // Zero bytes means the peer closed. EAGAIN only means there is nothing to read now, so the
  // client is kept.
  if (n <= 0) return n < 0 && errno == EAGAIN;
  client.reader.feed({buffer, static_cast<std::size_t>(n)});
  // One read can bring several messages or part of one, so the reader is drained after each read.
  while (std::optional<Message> message = client.reader.next()) {
    switch (static_cast<Request>(message->type)) {
      case Request::getVersion: send(client.fd, message->type, R"({"human_readable":"fake","major":1})"); break;
      case Request::subscribe:
        client.subscribed = true;
        send(client.fd, message->type, R"({"success":true})");
        break;
      case Request::runCommand:
        commands_.push_back(message->payload);
        send(client.fd, message->type, R"([{"success":true}])");
        break;
      default: send(client.fd, message->type, "null");
    }
  }
  return true;
}

void FakeSway::serve() {
  while (!stopping_) {
    std::vector<pollfd> wanted{{listener_, POLLIN, 0}};
    {
      std::lock_guard guard(lock_);
      // The descriptors are copied so that poll can wait without the lock, which leaves the test's
      // thread free to fire events meanwhile.
      for (const Client& client : clients_) wanted.push_back({client.fd, POLLIN, 0});
    }
    if (poll(wanted.data(), wanted.size(), 20) <= 0) continue;
    std::lock_guard guard(lock_);
    // The new client isn't in wanted yet, so it is first read in the next round.
    if (wanted[0].revents & POLLIN) clients_.push_back({accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC), {}});
    for (std::size_t i = 1; i < wanted.size(); ++i) {
      if (wanted[i].revents == 0) continue;
      // Found again by descriptor, because the push_back above or an earlier erase may have moved
      // the elements.
      auto client = std::ranges::find(clients_, wanted[i].fd, &Client::fd);
      if (client != clients_.end() && !answer(*client)) {
        close(client->fd);
        clients_.erase(client);
      }
    }
  }
}

}  // namespace swaytaptest
