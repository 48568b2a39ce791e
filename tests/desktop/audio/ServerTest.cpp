// Without a server, or when it dies, the calls fail quickly and cleanly; a
// server that comes back is found again by itself while somebody watches the
// default output, and its sinks are the same devices as before.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

std::string folderFor(const char* test) { return "/tmp/velimar-audio-test-" + std::to_string(getpid()) + "-" + test; }

// sink: one the server had, or has.
void expectEveryCallFails(linuxdesktop::PulseAudioHardware& audio, const std::string& sink) {
  EXPECT_EQ(audio.defaultOutput(), std::nullopt);
  EXPECT_EQ(audio.muted(sink), std::nullopt);
  EXPECT_FALSE(audio.setMuted(sink, true));
  EXPECT_FALSE(audio.canMute(sink));
  EXPECT_FALSE(audio.watchMute(sink, [] {}));
}

TEST(NoServerTest, EveryCallFailsAndKeepsFailing) {
  ScopedEnv server("PULSE_SERVER", "unix:" + folderFor("none") + "/native");
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  expectEveryCallFails(audio, "null_a");
  expectEveryCallFails(audio, "null_a");  // each call tries again, and fails again
  // Watching the default output needs no server: it waits for one.
  EXPECT_TRUE(audio.watchDefaultOutput([] {}));
}

TEST(PrivateServerTest, AServerWithoutSinksHasNoDefaultDevice) {
  PrivateServer pulse(folderFor("empty"));
  ASSERT_TRUE(pulse.up());
  ScopedEnv server("PULSE_SERVER", pulse.address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);

  EXPECT_EQ(audio.defaultOutput(), std::nullopt);
  EXPECT_EQ(audio.muted("only"), std::nullopt);
  EXPECT_TRUE(audio.watchDefaultOutput([] {}));
}

TEST(PrivateServerTest, AServerThatDiesTakesTheDefaultDeviceAndOneThatComesBackIsFoundByItself) {
  const std::string folder = folderFor("dies");
  const std::string sink = "module-null-sink sink_name=only";
  auto pulse = std::make_unique<PrivateServer>(folder, std::vector{sink});
  ASSERT_TRUE(pulse->up());
  ScopedEnv server("PULSE_SERVER", pulse->address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  ASSERT_EQ(audio.defaultOutput(), "only");
  int switches = 0;
  auto watch = audio.watchDefaultOutput([&] { ++switches; });
  ASSERT_TRUE(watch);

  pulse->kill();
  EXPECT_TRUE(loop.runUntil([&] { return switches == 1; }, 5));
  expectEveryCallFails(audio, "only");

  // On the same socket, numbering its sinks otherwise: "only" is its second sink now.
  pulse.reset();
  pulse = std::make_unique<PrivateServer>(folder, std::vector<std::string>{"module-null-sink sink_name=other", sink});
  ASSERT_TRUE(pulse->up());
  // Nobody calls: the listener hears that the default device is back.
  EXPECT_TRUE(loop.runUntil([&] { return switches == 2; }, 5));
  EXPECT_TRUE(audio.defaultOutput().has_value());
  ASSERT_TRUE(pactl({"set-default-sink", "only"}, pulse->address()));
  EXPECT_TRUE(loop.runUntil([&] { return switches == 3; }, 5));
  EXPECT_EQ(audio.defaultOutput(), "only") << "the same sink is the same device";
  EXPECT_TRUE(audio.setMuted("only", true));
  auto muted = pactl({"get-sink-mute", "only"}, pulse->address());
  EXPECT_EQ(muted, std::vector<std::string>{"Mute: yes"});
  // Its events are heard at its new index.
  int heard = 0;
  auto muteWatch = audio.watchMute("only", [&] { ++heard; });
  ASSERT_TRUE(muteWatch);
  ASSERT_TRUE(pactl({"set-sink-mute", "only", "0"}, pulse->address()));
  EXPECT_TRUE(loop.runUntil([&] { return heard == 1; }, 5));
}

// A call gives up on a server that does not answer; the answer that comes
// late is dropped, and the next call is answered.
TEST(PrivateServerTest, ACallToAHungServerFailsAndItsLateAnswerIsDropped) {
  PrivateServer pulse(folderFor("hangs"), {"module-null-sink sink_name=only"});
  ASSERT_TRUE(pulse.up());
  ScopedEnv server("PULSE_SERVER", pulse.address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  ASSERT_EQ(audio.muted("only"), false);

  pulse.freeze(true);
  EXPECT_EQ(audio.muted("only"), std::nullopt);
  pulse.freeze(false);
  EXPECT_EQ(audio.defaultOutput(), "only");
  EXPECT_TRUE(audio.setMuted("only", true));
  EXPECT_EQ(audio.muted("only"), true);
}

}  // namespace
}  // namespace audiotest
