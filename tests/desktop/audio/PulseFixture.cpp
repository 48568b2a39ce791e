/*
 * Puts the shared PulseAudio server into a known state before each test, and runs private servers
 * that a test can kill or freeze without disturbing the shared one. A PrivateServer is a child
 * process reached through its socket address, which ScopedEnv can put in PULSE_SERVER for as long
 * as a client needs it. Setup and readiness checks both go through pactl.
 */
#include "desktop/audio/PulseFixture.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>


namespace audiotest {

bool sinkMuted(const std::string& sink) {
  std::optional<bool> muted = testsupport::sinkMute(sink);
  // Without this, a failed read would pass for an unmuted sink, as false is returned either way.
  EXPECT_TRUE(muted) << "pactl get-sink-mute " << sink;
  return muted.value_or(false);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer. An unset variable leaves saved_ empty,
  // and is unset again at the end.
  if (const char* old = std::getenv(name)) saved_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    setenv(name_, saved_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

PrivateServer::PrivateServer(const std::string& folder, const std::vector<std::string>& modules,
                             const std::string& stateFolder)
    : folder_(folder) {
  std::filesystem::create_directories(folder_);
  const std::string state = stateFolder.empty() ? folder_ : stateFolder;
  std::filesystem::create_directories(state);
  // A killed server leaves its socket behind, and a new one may be started in the same folder.
  std::filesystem::remove(folder_ + "/native");
  // Off the session bus, where the desktop's own server holds the name; and
  // gone by itself when idle, should a crashed test leave it behind.
  std::vector<std::string> argv{"/usr/bin/env", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "DISPLAY",
                                "XDG_RUNTIME_DIR=" + folder_, "PULSE_STATE_PATH=" + state, "pulseaudio", "--daemonize=no",
                                "--exit-idle-time=10", "-n", "--use-pid-file=no",
                                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native"};
  for (const auto& module : modules) argv.push_back("--load=" + module);
  process_ = std::make_unique<testsupport::Subprocess>(argv);
  // Up to 100 tries with 50 ms between them, so about five seconds plus pactl's own time. Running
  // out only leaves up() false, which the test has to check.
  for (int attempt = 0; attempt < 100 && !up_; ++attempt) {
    up_ = pactl({"info"}, address()).has_value();
    if (!up_) usleep(50'000);
  }
}

PrivateServer::~PrivateServer() {
  if (process_) {  // else killed already, and its pid may be somebody else's by now
    // A frozen process doesn't act on SIGTERM until it is continued, and the wait below would
    // hang.
    process_->signal(SIGCONT);
    process_->signal(SIGTERM);
    process_.reset();  // waits for it
  }
  std::filesystem::remove_all(folder_);
}

void PrivateServer::kill() {
  process_->signal(SIGKILL);
  process_->wait();
  // A null process_ tells the destructor that nothing is left to signal. freeze and kill need a
  // running process, so neither may follow.
  process_.reset();
}

void PrivateServer::freeze(bool frozen) { process_->signal(frozen ? SIGSTOP : SIGCONT); }

void PulseTest::SetUp() {
  const char* server = std::getenv("PULSE_SERVER");
  ASSERT_TRUE(server != nullptr && pactl({"info"})) << "needs the test desktop: eval \"$(tools/test-desktop.sh env)\"";
  ASSERT_TRUE(pactl({"set-default-sink", "null_a"}));
  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "0"}));
  ASSERT_TRUE(pactl({"set-sink-mute", "null_b", "0"}));
}

}  // namespace audiotest
