/*
 * Drives a session by command lines and hands back what it wrote as parsed JSON. Commands are
 * decoded, handled and followed by whatever is due at the current virtual time; later work waits
 * for advance(). Each call takes the lines written so far, so a line is seen once.
 */
#include "native/SessionHarness.h"

#include <gtest/gtest.h>

namespace nativetest {

std::vector<Json> SessionHarness::written() {
  std::vector<Json> lines;
  for (const std::string& line : output.take()) lines.push_back(Json::parse(line));
  return lines;
}

std::vector<Json> SessionHarness::send(std::string_view line) {
  auto command = decoder_.decode(line);
  if (!command) {
    ADD_FAILURE() << "not a command: " << line;
    return {};
  }
  session.handle(*command);
  loop.runUntilIdle();
  return written();
}

std::vector<Json> SessionHarness::advance(double seconds) {
  loop.advance(seconds);
  return written();
}

sim::SimTextField& SessionHarness::focusedField(std::u16string role, base::Pid pid,
                                               platform::ApplicationTraits application) {
  sim::SimApplication* app = desk.application(pid);
  // The traits count only when the pid is new; an application already there keeps its own.
  if (app == nullptr) app = &desk.addApplication({pid, std::move(application)});
  sim::SimWindow& window = app->addWindow(7, {{50, 60}, {800, 600}});
  sim::SimTextField& field = window.addTextField(std::move(role));
  app->focus(field);
  desk.activate(pid);
  loop.runUntilIdle();
  // Drops lines caused by the setup, so a test's first look starts empty.
  written();
  return field;
}

std::string SessionHarness::captureToken() {
  auto lines = send(R"({"id":"capture","method":"capture"})");
  Json reply = replyTo(lines, "capture");
  if (!reply.value("ok", false)) {
    ADD_FAILURE() << "capture failed: " << reply.dump();
    return {};
  }
  return reply["result"]["target"].get<std::string>();
}

std::optional<std::string> SessionHarness::heldToken() const {
  if (const native::CapturedTarget* held = target()) return held->token;
  return std::nullopt;
}

Json replyTo(const std::vector<Json>& lines, const std::string& id) {
  Json found;
  int count = 0;
  for (const Json& line : lines) {
    if (line.contains("id") && line["id"] == id) {
      found = line;
      ++count;
    }
  }
  // A wrong count fails the test without stopping it: the caller goes on with null or the last
  // match.
  EXPECT_EQ(count, 1) << "replies to " << id << " among " << Json(lines).dump();
  return found;
}

}  // namespace nativetest
