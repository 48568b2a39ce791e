#pragma once
// The audio tests run against the test desktop's PulseAudio
// (tools/test-desktop.sh) with its null sinks null_a and null_b, acting and
// reading back through pactl, independently of the code under test; some
// start a server of their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AudioHardware.h"
#include "platform/linux/audio/PulseAudioHardware.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "support/Pactl.h"
#include "support/Subprocess.h"

namespace audiotest {

using testsupport::pactl;
// The sink's mute as pactl reads it.
bool sinkMuted(const std::string& sink);

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A PulseAudio server of the test's own on a socket in a fresh folder,
// loading the given modules besides its protocol; what its modules save
// (module-device-restore's mutes) goes to stateFolder, which outlives it,
// when one is given.
class PrivateServer {
 public:
  explicit PrivateServer(const std::string& folder, const std::vector<std::string>& modules = {},
                         const std::string& stateFolder = {});
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  std::string address() const { return "unix:" + folder_ + "/native"; }
  bool up() const { return up_; }
  // Ends it at once, the way a crash does: the socket stays behind.
  void kill();
  // Stops it answering, the way a hung server does, or lets it go on.
  void freeze(bool frozen);

 private:
  std::string folder_;
  std::unique_ptr<testsupport::Subprocess> process_;
  bool up_ = false;
};

class PulseTest : public testing::Test {
 protected:
  // Fails without the test desktop; starts from null_a as the default and nothing muted.
  void SetUp() override;

  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) { return loop.runUntil(done, seconds); }
  void pump(double seconds) {
    loop.runUntil([] { return false; }, seconds);
  }
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio{loop};
};

}  // namespace audiotest
