#pragma once
// A stand-in for sway's IPC socket, for the key tap's tests without a
// desktop: it answers get_version, subscribe and run_command (every command
// succeeds and is kept), sends binding events to its subscribers, and can
// break their connections.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/wayland/sway/IpcFrames.h"

namespace swaytaptest {

class FakeSway {
 public:
  FakeSway();
  ~FakeSway();
  FakeSway(const FakeSway&) = delete;
  FakeSway& operator=(const FakeSway&) = delete;

  const std::string& socket() const { return socket_; }
  // Every command run so far, in order.
  std::vector<std::string> commands();
  // The command the latest binding made with this start ("bindsym --release
  // Shift+k ") runs: the binding event's command.
  std::optional<std::string> boundCommand(const std::string& binding);
  // A binding event for command, to every subscriber.
  void fire(const std::string& command);
  // Ends the subscribers' connections, as a sway that went away would.
  void dropSubscribers();

 private:
  struct Client {
    int fd;
    waylanddesktop::sway::FrameReader reader;
    bool subscribed = false;
  };
  void serve();
  // false once the client is gone.
  bool answer(Client& client);
  void send(int fd, std::uint32_t type, const std::string& payload);

  std::string folder_;
  std::string socket_;
  int listener_ = -1;
  std::mutex lock_;
  std::vector<Client> clients_;
  std::vector<std::string> commands_;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace swaytaptest
