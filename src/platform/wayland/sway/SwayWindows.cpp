/*
 * Keeps two connections to sway's socket: one for requests and commands, which commands() reopens
 * once it has died, and one that onFocus() opens for window events. list() reads the tree afresh
 * on every call, focused() picks from that list, and activate() sends a command.
 */
#include "platform/wayland/sway/SwayWindows.h"

#include <algorithm>

namespace waylanddesktop::sway {

std::unique_ptr<SwayWindows> SwayWindows::connect(const std::string& socket) {
  auto commands = SwayIpc::connect(socket);
  // An open socket is not enough: the version request must be answered too.
  if (!commands || !commands->request(Request::getVersion)) return nullptr;
  return std::unique_ptr<SwayWindows>(new SwayWindows(socket, std::move(commands)));
}

SwayIpc* SwayWindows::commands() {
  // A request that timed out closes its connection: the next one opens another.
  if (!commands_ || !commands_->alive()) commands_ = SwayIpc::connect(socket_);
  return commands_.get();
}

std::optional<std::vector<SwayWindow>> SwayWindows::list() {
  SwayIpc* ipc = commands();
  auto tree = ipc ? ipc->request(Request::getTree) : std::nullopt;
  if (!tree) return std::nullopt;
  return windowsOf(*tree);
}

std::optional<SwayWindow> SwayWindows::focused() {
  auto windows = list();
  if (!windows) return std::nullopt;
  // Absent covers both cases: sway gave no tree, or no window in it has the focus.
  auto found = std::ranges::find_if(*windows, &SwayWindow::focused);
  if (found == windows->end()) return std::nullopt;
  return *found;
}

bool SwayWindows::activate(std::int64_t id) {
  SwayIpc* ipc = commands();
  return ipc && ipc->run("[con_id=" + std::to_string(id) + "] focus");
}

bool SwayWindows::onFocus(std::function<void(const SwayWindow&)> handler) {
  focusHandler_ = std::move(handler);
  // The subscribed callback reads focusHandler_ at each event, so on a live connection the new
  // handler takes over without subscribing again.
  if (events_ && events_->alive()) return true;
  events_ = SwayIpc::connect(socket_);
  return events_ && events_->subscribe({"window"}, [this](Event type, const std::optional<nlohmann::json>& event) {
    if (type != Event::window || !event || event->value("change", "") != "focus") return;
    if (auto window = windowOfEvent(*event)) focusHandler_(*window);
  });
}

}  // namespace waylanddesktop::sway
