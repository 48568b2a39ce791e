#pragma once
// One connection to sway's IPC socket ($SWAYSOCK). Requests wait for their
// answer for a bounded time: a frozen compositor costs that time, never the
// process. Subscribed, the connection instead hands every event to its
// handler from a GLib main context (the main loop's, or a thread's own), and
// answers no requests.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "platform/wayland/sway/IpcFrames.h"

namespace waylanddesktop::sway {

class SwayIpc {
 public:
  // Null when nothing listens at path.
  static std::unique_ptr<SwayIpc> connect(const std::string& path);
  ~SwayIpc();
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  // The answer's JSON; absent when sway does not answer within seconds, the
  // connection broke, or it is subscribed.
  std::optional<nlohmann::json> request(Request type, const std::string& payload = {}, double seconds = 1.0);
  // Runs sway commands; true when every one succeeded.
  bool run(const std::string& commands, double seconds = 1.0);

  // Subscribes to the events and hands each to handler from context (null:
  // the default context, the main loop's); the connection is then used on
  // that context's thread only. The handler hears of a broken connection
  // once, with absent JSON; it must not destroy the connection.
  using Handler = std::function<void(Event type, const std::optional<nlohmann::json>& event)>;
  bool subscribe(const std::vector<std::string>& events, Handler handler, GMainContext* context = nullptr);
  bool alive() const { return fd_ >= 0; }

 private:
  explicit SwayIpc(int fd) : fd_(fd) {}
  bool send(const std::string& bytes, double deadline);
  std::optional<Message> receive(double deadline);
  void broke();
  void stopWatching();
  static gboolean readable(gint fd, GIOCondition condition, gpointer self);

  int fd_;
  FrameReader reader_;
  Handler handler_;
  GSource* watch_ = nullptr;
};

}  // namespace waylanddesktop::sway
