#pragma once
// The windows of a sway session and their focus, from sway's IPC: the tree
// on request, focus changes as they happen, and activation by command.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayTree.h"

namespace waylanddesktop::sway {

class SwayWindows {
 public:
  // Null when sway does not answer at socket.
  static std::unique_ptr<SwayWindows> connect(const std::string& socket);

  // Absent when sway does not answer.
  std::optional<std::vector<SwayWindow>> list();
  std::optional<SwayWindow> focused();
  // Gives the window the focus; false when sway refuses or does not answer.
  bool activate(std::int64_t id);
  // handler hears of every window that takes the focus, on the main loop.
  bool onFocus(std::function<void(const SwayWindow&)> handler);

 private:
  SwayWindows(std::string socket, std::unique_ptr<SwayIpc> commands)
      : socket_(std::move(socket)), commands_(std::move(commands)) {}
  SwayIpc* commands();

  std::string socket_;
  std::unique_ptr<SwayIpc> commands_;
  std::unique_ptr<SwayIpc> events_;
  std::function<void(const SwayWindow&)> focusHandler_;
};

}  // namespace waylanddesktop::sway
