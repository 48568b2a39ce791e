/*
 * Exchanges JSON lines with a child process. All reading passes through readOne, which files a
 * line either under its id in replies_ or at the end of events_, so waiting for one kind keeps
 * whatever arrives of the other. Replies may therefore be collected in another order than their
 * commands were sent.
 */
#include "support/NativeSession.h"

#include <thread>

namespace testsupport {

using Clock = std::chrono::steady_clock;

namespace {

// Never negative; with 0 left, readLine still hands out a line it has already buffered.
std::chrono::milliseconds left(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace

NativeSession::NativeSession(const std::string& program, std::vector<std::string> extraEnv,
                             bool captureStandardError)
    : process_({program}, std::move(extraEnv), captureStandardError) {}

std::string NativeSession::send(Json command) {
  // Ids run "c1", "c2" and so on, and replace an id the caller put in the command.
  std::string id = "c" + std::to_string(++lastId_);
  command["id"] = id;
  process_.writeLine(command.dump());
  return id;
}

Json NativeSession::request(Json command, std::chrono::milliseconds timeout) {
  return replyTo(send(std::move(command)), timeout);
}

Json NativeSession::replyTo(const std::string& id, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // Looked up before reading, as the reply may have been filed during an earlier wait.
    if (auto found = replies_.find(id); found != replies_.end()) {
      Json reply = std::move(found->second);
      replies_.erase(found);
      return reply;
    }
    if (!readOne(left(deadline))) return nullptr;
  }
}

std::optional<Json> NativeSession::nextEvent(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (events_.empty()) {
    if (!readOne(left(deadline))) return std::nullopt;
  }
  Json event = std::move(events_.front());
  events_.pop_front();
  return event;
}

std::vector<Json> NativeSession::eventsWithin(std::chrono::milliseconds window) {
  auto deadline = Clock::now() + window;
  // Ends when the time is up and no whole line is buffered, or sooner if the program closes its
  // output.
  while (readOne(left(deadline))) {
  }
  std::vector<Json> events(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
  return events;
}

bool NativeSession::readOne(std::chrono::milliseconds timeout) {
  std::optional<std::string> line = process_.readLine(timeout);
  if (!line) return false;
  // A line that is not JSON becomes a discarded value and is filed as an event instead of
  // throwing.
  Json message = Json::parse(*line, nullptr, false);
  if (message.is_object() && message.contains("id") && message["id"].is_string()) {
    // Copied out first, because the message holding it is moved on the next line.
    std::string id = message["id"].get<std::string>();
    replies_[id] = std::move(message);
  } else {
    events_.push_back(std::move(message));
  }
  return true;
}

std::optional<int> NativeSession::end(std::chrono::milliseconds timeout) {
  process_.closeInput();
  return process_.wait(timeout);
}

Json captureWhenShown(NativeSession& native) {
  // Checked only after a failed attempt, so capture is requested at least once.
  auto deadline = Clock::now() + std::chrono::seconds(30);
  Json reply;
  do {
    reply = native.request({{"method", "capture"}});
    if (reply.value("ok", false)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < deadline);
  return reply;
}

}  // namespace testsupport
