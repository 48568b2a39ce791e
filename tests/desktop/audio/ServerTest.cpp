// Without a server, or when it dies, the calls fail quickly and cleanly; a
// server that comes back is found again by itself while somebody listens to
// the default output device, and its sinks are the same devices as before.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

using platform::kAudioHardwareNoError;
using platform::kAudioObjectSystemObject;

// An ID that names a sink on any server that has one: the first sink index.
constexpr AudioObjectID firstSink = 2;

std::string folderFor(const char* test) { return "/tmp/velimar-audio-test-" + std::to_string(getpid()) + "-" + test; }

void expectEveryCallFails(linuxdesktop::PulseAudioHardware& audio) {
  platform::AudioRead device = audio.getPropertyData(kAudioObjectSystemObject, defaultOutput);
  EXPECT_NE(device.status, kAudioHardwareNoError);
  EXPECT_EQ(device.value, platform::kAudioObjectUnknown);
  EXPECT_NE(audio.getPropertyData(firstSink, mute).status, kAudioHardwareNoError);
  EXPECT_NE(audio.setPropertyData(firstSink, mute, 1), kAudioHardwareNoError);
  EXPECT_NE(audio.isPropertySettable(firstSink, mute).status, kAudioHardwareNoError);
  EXPECT_NE(audio.addPropertyListener(firstSink, mute, [] {}).status, kAudioHardwareNoError);
}

TEST(NoServerTest, EveryCallFailsAndKeepsFailing) {
  ScopedEnv server("PULSE_SERVER", "unix:" + folderFor("none") + "/native");
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  expectEveryCallFails(audio);
  expectEveryCallFails(audio);  // each call tries again, and fails again
  // Listening to the default output device needs no server: it waits for one.
  EXPECT_EQ(audio.addPropertyListener(kAudioObjectSystemObject, defaultOutput, [] {}).status, kAudioHardwareNoError);
}

TEST(PrivateServerTest, AServerWithoutSinksHasNoDefaultDevice) {
  PrivateServer pulse(folderFor("empty"));
  ASSERT_TRUE(pulse.up());
  ScopedEnv server("PULSE_SERVER", pulse.address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);

  platform::AudioRead device = audio.getPropertyData(kAudioObjectSystemObject, defaultOutput);
  EXPECT_EQ(device.status, kAudioHardwareNoError);
  EXPECT_EQ(device.value, platform::kAudioObjectUnknown);
  EXPECT_EQ(audio.getPropertyData(firstSink, mute).status, platform::kAudioHardwareBadObjectError);
  EXPECT_EQ(audio.addPropertyListener(kAudioObjectSystemObject, defaultOutput, [] {}).status, kAudioHardwareNoError);
}

TEST(PrivateServerTest, AServerThatDiesTakesTheDefaultDeviceAndOneThatComesBackIsFoundByItself) {
  const std::string folder = folderFor("dies");
  const std::string sink = "module-null-sink sink_name=only";
  auto pulse = std::make_unique<PrivateServer>(folder, std::vector{sink});
  ASSERT_TRUE(pulse->up());
  ScopedEnv server("PULSE_SERVER", pulse->address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  platform::AudioRead before = audio.getPropertyData(kAudioObjectSystemObject, defaultOutput);
  ASSERT_EQ(before.status, kAudioHardwareNoError);
  ASSERT_NE(before.value, platform::kAudioObjectUnknown);
  int switches = 0;
  ASSERT_EQ(audio.addPropertyListener(kAudioObjectSystemObject, defaultOutput, [&] { ++switches; }).status,
            kAudioHardwareNoError);

  pulse->kill();
  EXPECT_TRUE(loop.runUntil([&] { return switches == 1; }, 5));
  expectEveryCallFails(audio);

  // On the same socket, numbering its sinks otherwise: "only" is its second sink now.
  pulse.reset();
  pulse = std::make_unique<PrivateServer>(folder, std::vector<std::string>{"module-null-sink sink_name=other", sink});
  ASSERT_TRUE(pulse->up());
  // Nobody calls: the listener hears that the default device is back.
  EXPECT_TRUE(loop.runUntil([&] { return switches == 2; }, 5));
  platform::AudioRead after = audio.getPropertyData(kAudioObjectSystemObject, defaultOutput);
  EXPECT_EQ(after.status, kAudioHardwareNoError);
  ASSERT_TRUE(pactl({"set-default-sink", "only"}, pulse->address()));
  EXPECT_TRUE(loop.runUntil([&] { return switches == 3; }, 5));
  EXPECT_EQ(audio.getPropertyData(kAudioObjectSystemObject, defaultOutput).value, before.value)
      << "the same sink is the same device";
  EXPECT_EQ(audio.setPropertyData(before.value, mute, 1), kAudioHardwareNoError);
  auto muted = pactl({"get-sink-mute", "only"}, pulse->address());
  EXPECT_EQ(muted, std::vector<std::string>{"Mute: yes"});
  EXPECT_NE(after.value, platform::kAudioObjectUnknown);
}

// A call gives up on a server that does not answer; the answer that comes
// late is dropped, and the next call is answered.
TEST(PrivateServerTest, ACallToAHungServerFailsAndItsLateAnswerIsDropped) {
  PrivateServer pulse(folderFor("hangs"), {"module-null-sink sink_name=only"});
  ASSERT_TRUE(pulse.up());
  ScopedEnv server("PULSE_SERVER", pulse.address());
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::PulseAudioHardware audio(loop);
  ASSERT_EQ(audio.getPropertyData(firstSink, mute).status, kAudioHardwareNoError);

  pulse.freeze(true);
  EXPECT_EQ(audio.getPropertyData(firstSink, mute).status, platform::kAudioHardwareUnspecifiedError);
  pulse.freeze(false);
  platform::AudioRead device = audio.getPropertyData(kAudioObjectSystemObject, defaultOutput);
  EXPECT_EQ(device.status, kAudioHardwareNoError);
  EXPECT_EQ(device.value, firstSink);
  EXPECT_EQ(audio.setPropertyData(firstSink, mute, 1), kAudioHardwareNoError);
  EXPECT_EQ(audio.getPropertyData(firstSink, mute).value, 1u);
}

}  // namespace
}  // namespace audiotest
