// The simulated desktop's audio, held to the contract.

#include "contract/audio/OutputMuteContract.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/VirtualLoop.h"

namespace {

// Runs the shared mute tests on simulated audio with two devices. User actions go through audio_,
// and waiting means running loop_ until nothing is left to do, so no real time has to pass.
class SimOutputs {
 public:
  SimOutputs() {
    for (const auto& device : devices_) audio_.devices[device] = {};
    // Set directly, as no watch can exist yet; later changes go through switchDefault.
    audio_.defaultDevice = devices_[0];
  }
  platform::AudioHardware& audio() { return audio_; }
  platform::OutputDevice device(int which) const { return devices_[which]; }
  void userChoosesDefault(int which) { audio_.switchDefault(devices_[which]); }
  void userSetsMute(int which, bool muted) { audio_.userSetsMute(devices_[which], muted); }
  std::optional<bool> mutedAsTheUserSees(int which) { return audio_.devices[devices_[which]].muted; }
  bool waitFor(const std::function<bool()>& done) {
    loop_.runUntilIdle();
    // Asked once, after the loop has gone idle: a condition still false then fails at once.
    return done();
  }
  void serve() { loop_.runUntilIdle(); }

 private:
  const platform::OutputDevice devices_[2] = {"speakers", "headphones"};
  sim::VirtualLoop loop_;
  sim::SimAudio audio_{loop_};
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, OutputMuteContract, SimOutputs);
}  // namespace contract
