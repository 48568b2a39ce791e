// The desktop set up on first use: a session answers what needs no desktop
// without setting one up, the first command that needs it sets it up once,
// every service then reaches the backend's own, and an end with nothing set
// up sets nothing up.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "native/backend/DeferredDesktop.h"
#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "native/session/Session.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

using Json = nlohmann::json;

// The order of the members matters: the builder given to deferred uses builds and backend, and
// session works on desktop and output. Each is declared after what it uses, and so is destroyed
// before it.
class DeferredDesktopTest : public testing::Test {
 protected:
  // Handles one line, runs the loop until it is idle and returns the lines written meanwhile,
  // parsed. A line that does not decode fails the test, but the loop still runs.
  std::vector<Json> send(const std::string& line) {
    auto command = decoder_.decode(line);
    EXPECT_TRUE(command) << line;
    if (command) session.handle(*command);
    loop.runUntilIdle();
    std::vector<Json> lines;
    for (const std::string& written : output.take()) lines.push_back(Json::parse(written));
    return lines;
  }

  sim::VirtualLoop loop;
  std::unique_ptr<sim::SimDesktop> backend;
  int builds = 0;
  native::DeferredDesktop deferred{loop, [this] {
                                     ++builds;
                                     backend = std::make_unique<sim::SimDesktop>(loop);
                                     return backend->desktop();
                                   }};
  // Taking the services does not run the builder; builds stays 0 until one of them is used.
  platform::Desktop desktop = deferred.desktop();
  native::CapturedOutput output;
  native::Session session{desktop, output};

 private:
  native::CommandDecoder decoder_;
};

TEST_F(DeferredDesktopTest, TheFirstReplyNeedsNoDesktop) {
  EXPECT_EQ(send(R"({"id":"1","method":"cancel"})"), (std::vector<Json>{{{"id", "1"}, {"ok", true}, {"result", Json::object()}}}));
  EXPECT_EQ(send(R"({"id":"2","method":"noSuchMethod"})").size(), 1u);
  // Ending the session belongs to the check: it must not set up a desktop just to shut it down.
  session.terminate();
  EXPECT_EQ(builds, 0) << "the desktop was set up for what needs none of it";
}

TEST_F(DeferredDesktopTest, TheFirstCommandThatNeedsItSetsItUpOnce) {
  std::vector<Json> replies = send(R"({"id":"1","method":"status"})");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["ok"], true) << replies[0];
  // The replies to these two do not matter here, only that both share the desktop set up before.
  send(R"({"id":"2","method":"capture"})");
  send(R"({"id":"3","method":"listen"})");
  EXPECT_EQ(builds, 1);
}

TEST_F(DeferredDesktopTest, EveryServiceReachesTheBackendsOwn) {
  // This write is the first use and sets the desktop up; backend is null before it.
  ASSERT_TRUE(desktop.pasteboard.writeText("forwarded", false));
  ASSERT_EQ(builds, 1);
  EXPECT_EQ(desktop.pasteboard.changeCount(), backend->pasteboard.changeCount());
  auto snapshot = backend->pasteboard.snapshot(1000);
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_EQ(snapshot->size(), 1u);
  EXPECT_EQ(&desktop.loop, &loop);

  // The state changes after the setup and the answer follows it both ways, so each call is passed
  // on and no earlier answer is kept.
  backend->permissions.trusted = false;
  EXPECT_FALSE(desktop.permissions.isProcessTrusted());
  backend->permissions.trusted = true;
  EXPECT_TRUE(desktop.permissions.isProcessTrusted());
  EXPECT_EQ(desktop.workspace.frontmostApplication().has_value(),
            backend->workspace.frontmostApplication().has_value());
  EXPECT_EQ(desktop.keyTap.mayListen(), backend->keyboard.mayListen());
  EXPECT_EQ(builds, 1);
}

}  // namespace
