// The program in --mute-output mode over the test desktop's PulseAudio: it
// mutes the default sink, follows the user's switches, respects the user's
// own changes, and restores what it muted on every way out.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "desktop/audio/PulseFixture.h"
#include "support/Subprocess.h"

namespace audiotest {
namespace {


using Json = nlohmann::json;

const Json tookOver = {{"changed", true}, {"event", "mute"}, {"supported", true}};
const Json foundMuted = {{"changed", false}, {"event", "mute"}, {"supported", true}};
const Json unsupported = {{"event", "mute"}, {"supported", false}};

enum class End { terminationSignal, endOfInput };

class MuteOutputProcessTest : public PulseTest, public testing::WithParamInterface<End> {
 protected:
  // The mode, with the server in PULSE_SERVER unless another one is given.
  void start(const std::string& server = {}) {
    std::vector<std::string> argv{"/usr/bin/env"};
    if (!server.empty()) argv.push_back("PULSE_SERVER=" + server);
    argv.insert(argv.end(), {VELIMAR_NATIVE_PATH, "--mute-output"});
    process = std::make_unique<testsupport::Subprocess>(argv);
  }
  Json nextLine() {
    auto line = process->readLine();
    if (!line) return nullptr;
    return Json::parse(*line, nullptr, false);
  }
  // Ends the process the way the parameter says; its status, and whether it wrote nothing more.
  void end() {
    if (GetParam() == End::terminationSignal) {
      process->signal(SIGTERM);
    } else {
      process->closeInput();
    }
    EXPECT_EQ(process->wait(), 0);
    EXPECT_EQ(process->readAll(), std::vector<std::string>{});
  }
  // The process hears of a change of the user's only on its main loop; give it the time to.
  static void letItNotice() { usleep(300'000); }

  std::unique_ptr<testsupport::Subprocess> process;
};

TEST_P(MuteOutputProcessTest, MutesTheDefaultSinkUntilItEnds) {
  start();
  // Lines on standard input are not commands in this mode: nothing answers them.
  process->writeLine(R"({"id":"1","method":"ping"})");
  EXPECT_EQ(nextLine(), tookOver);
  EXPECT_TRUE(sinkMuted("null_a"));
  EXPECT_FALSE(sinkMuted("null_b"));
  end();
  EXPECT_FALSE(sinkMuted("null_a"));
}

TEST_P(MuteOutputProcessTest, ASinkTheUserMutedStaysMuted) {
  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "1"}));
  start();
  EXPECT_EQ(nextLine(), foundMuted);
  end();
  EXPECT_TRUE(sinkMuted("null_a"));
}

TEST_P(MuteOutputProcessTest, FollowsTheDefaultSinkRestoringTheOldOne) {
  start();
  EXPECT_EQ(nextLine(), tookOver);
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  EXPECT_EQ(nextLine(), tookOver);
  EXPECT_FALSE(sinkMuted("null_a"));
  EXPECT_TRUE(sinkMuted("null_b"));
  ASSERT_TRUE(pactl({"set-default-sink", "null_a"}));
  EXPECT_EQ(nextLine(), tookOver);
  EXPECT_TRUE(sinkMuted("null_a"));
  EXPECT_FALSE(sinkMuted("null_b"));
  end();
  EXPECT_FALSE(sinkMuted("null_a"));
  EXPECT_FALSE(sinkMuted("null_b"));
}

// Once the user has unmuted, the mute is not the process's any more, even
// when somebody mutes again: it is left as they set it.
TEST_P(MuteOutputProcessTest, TheUsersUnmuteEndsItsClaim) {
  start();
  EXPECT_EQ(nextLine(), tookOver);
  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "0"}));
  letItNotice();
  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "1"}));
  letItNotice();
  end();
  EXPECT_TRUE(sinkMuted("null_a"));
}

TEST_P(MuteOutputProcessTest, WithoutAServerItSaysSoAndStillEndsInOrder) {
  start("unix:/nonexistent/velimar-audio-test/native");
  EXPECT_EQ(nextLine(), unsupported);
  EXPECT_EQ(process->wait(std::chrono::milliseconds(200)), std::nullopt);  // still running
  end();
}

// A sound server of the test's own that saves each sink's mute and brings it
// back when it starts again, as a desktop's server does (module-device-restore):
// killed while the program has the sink muted, it comes back with it muted.
class RestartedServer {
 public:
  RestartedServer()
      : folder_("/tmp/velimar-mute-restart-" + std::to_string(getpid())), server_(start()) {}
  ~RestartedServer() {
    server_.reset();
    std::filesystem::remove_all(folder_ + "-state");
  }
  bool up() const { return server_ && server_->up(); }
  std::string address() const { return "unix:" + folder_ + "/native"; }
  void kill() { server_->kill(); }
  void restart() {
    server_.reset();
    server_ = start();
  }
  bool muted() const {
    return pactl({"get-sink-mute", "speakers"}, address()) == std::vector<std::string>{"Mute: yes"};
  }

 private:
  std::unique_ptr<PrivateServer> start() const {
    return std::make_unique<PrivateServer>(
        folder_, std::vector<std::string>{"module-device-restore", "module-null-sink sink_name=speakers"},
        folder_ + "-state");
  }
  std::string folder_;
  std::unique_ptr<PrivateServer> server_;
};

class ServerKilledTest : public MuteOutputProcessTest {
 protected:
  // The program mutes the server's speakers, then the server is killed.
  void SetUp() override {
    MuteOutputProcessTest::SetUp();
    ASSERT_TRUE(pulse.up());
    start(pulse.address());
    ASSERT_EQ(nextLine(), tookOver);
    ASSERT_TRUE(pulse.muted());
    pulse.kill();
    ASSERT_EQ(nextLine(), unsupported);
  }
  RestartedServer pulse;
};

TEST_P(ServerKilledTest, AndRestartedItGivesTheMuteBackToUs) {
  pulse.restart();
  ASSERT_TRUE(pulse.up());
  EXPECT_TRUE(pulse.muted()) << "the server brought our mute back";
  EXPECT_EQ(nextLine(), tookOver) << "the program found the server again, and the mute is its own";
  end();
  EXPECT_FALSE(pulse.muted());
}

TEST_P(ServerKilledTest, AnEndWhileItIsDownWaitsForItAndUndoesTheMute) {
  if (GetParam() == End::terminationSignal) {
    process->signal(SIGTERM);
  } else {
    process->closeInput();
  }
  usleep(300'000);
  EXPECT_EQ(process->wait(std::chrono::milliseconds(0)), std::nullopt) << "it waits for the server";
  pulse.restart();
  ASSERT_TRUE(pulse.up());
  EXPECT_EQ(process->wait(std::chrono::seconds(3)), 0);
  EXPECT_FALSE(pulse.muted()) << "the mute the server brought back was undone";
}

TEST_P(ServerKilledTest, AnEndWhileItStaysDownIsBounded) {
  const auto ended = std::chrono::steady_clock::now();
  end();
  EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(4));
}

std::string endName(const testing::TestParamInfo<End>& param) {
  return param.param == End::terminationSignal ? "OnSIGTERM" : "AtEndOfInput";
}
INSTANTIATE_TEST_SUITE_P(Ends, MuteOutputProcessTest, testing::Values(End::terminationSignal, End::endOfInput),
                         endName);
INSTANTIATE_TEST_SUITE_P(Ends, ServerKilledTest, testing::Values(End::terminationSignal, End::endOfInput), endName);



}  // namespace
}  // namespace audiotest
