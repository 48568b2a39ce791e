#pragma once
// The real binary driven like its host does: JSON commands on standard
// input, replies and events read back as JSON. Replies are matched by id;
// events read while waiting for a reply are kept, in order, for nextEvent.

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Subprocess.h"

namespace testsupport {

using Json = nlohmann::json;

class NativeSession {
 public:
  explicit NativeSession(const std::string& program, std::vector<std::string> extraEnv = {},
                         bool captureStandardError = false);
  // Its standard error so far, when captured.
  std::string standardError() const { return process_.standardError(); }
  void closeInput() { process_.closeInput(); }
  std::optional<int> wait() { return process_.wait(); }

  // Sends the command under a fresh id and waits for its reply; null when
  // none came in time.
  Json request(Json command, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Sends the command under a fresh id without waiting; returns the id.
  std::string send(Json command);
  Json replyTo(const std::string& id, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The next event line (one without "id"); absent when none came in time.
  std::optional<Json> nextEvent(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Every event that comes within the window, waiting all of it.
  std::vector<Json> eventsWithin(std::chrono::milliseconds window);
  // Ends the program as its host does, by closing its input; its exit
  // status, absent when it did not exit in time.
  std::optional<int> end(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  // Reads one line and files it as a reply or an event; false on timeout.
  bool readOne(std::chrono::milliseconds timeout);

  Subprocess process_;
  std::deque<Json> events_;
  std::map<std::string, Json> replies_;
  int lastId_ = 0;
};

// "capture" repeated until it succeeds: a browser shows its page to
// accessibility a moment after it starts. The last reply.
Json captureWhenShown(NativeSession& native);

}  // namespace testsupport
