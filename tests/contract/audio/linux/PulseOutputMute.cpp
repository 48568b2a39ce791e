// The Linux backend's audio on the test desktop's PulseAudio (its null sinks
// null_a and null_b), held to the contract; pactl acts as the user.

#include "contract/audio/OutputMuteContract.h"
#include "platform/linux/audio/PulseAudioHardware.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "support/Pactl.h"

namespace {

using testsupport::pactl;

// Runs the shared mute tests against PulseAudio. Changes made as the user, and the mute the user
// sees, go through pactl, apart from the backend under test, which hears of them while loop_ runs.
// The sinks outlive a fixture, so the constructor puts the default and both mutes back to the
// starting state.
class PulseOutputs {
 public:
  PulseOutputs() {
    bool ready = pactl({"set-default-sink", devices_[0]}) && pactl({"set-sink-mute", devices_[0], "0"}) &&
                 pactl({"set-sink-mute", devices_[1], "0"});
    // This failure is not fatal: the test body still runs after it.
    if (!ready) ADD_FAILURE() << "needs the test desktop's PulseAudio: eval \"$(tools/test-desktop.sh env)\"";
  }
  platform::AudioHardware& audio() { return audio_; }
  platform::OutputDevice device(int which) const { return devices_[which]; }
  void userChoosesDefault(int which) { EXPECT_TRUE(pactl({"set-default-sink", devices_[which]})); }
  void userSetsMute(int which, bool muted) { EXPECT_TRUE(pactl({"set-sink-mute", devices_[which], muted ? "1" : "0"})); }
  std::optional<bool> mutedAsTheUserSees(int which) { return testsupport::sinkMute(devices_[which]); }
  bool waitFor(const std::function<bool()>& done) { return loop_.runUntil(done, 5); }
  void serve() {
    // The condition never holds, so the loop runs its full 0.3 seconds, time for an unwanted
    // notification to arrive and be counted.
    loop_.runUntil([] { return false; }, 0.3);
  }

 private:
  const platform::OutputDevice devices_[2] = {"null_a", "null_b"};
  linuxdesktop::GlibMainLoop loop_;
  linuxdesktop::PulseAudioHardware audio_{loop_};
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, OutputMuteContract, PulseOutputs);
}  // namespace contract
