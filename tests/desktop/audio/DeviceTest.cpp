// Sinks as audio devices: the default sink is the default output device, a
// sink's mute is the device's mute, and a sink that goes away fails its calls.

#include <string>

#include <gtest/gtest.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

using platform::kAudioHardwareBadObjectError;
using platform::kAudioHardwareNoError;
using platform::kAudioHardwareUnknownPropertyError;

TEST_F(PulseTest, TheDefaultSinkIsTheDefaultOutputDevice) {
  AudioObjectID a = device("null_a");
  AudioObjectID b = device("null_b");
  EXPECT_NE(a, b);
  for (AudioObjectID id : {a, b}) {
    EXPECT_NE(id, platform::kAudioObjectUnknown);
    EXPECT_NE(id, platform::kAudioObjectSystemObject);
  }
  for (auto [sink, id] : {std::pair{"null_b", b}, std::pair{"null_a", a}}) {
    ASSERT_TRUE(pactl({"set-default-sink", sink}));
    platform::AudioRead read = audio.getPropertyData(platform::kAudioObjectSystemObject, defaultOutput);
    EXPECT_EQ(read.status, kAudioHardwareNoError) << sink;
    EXPECT_EQ(read.value, id) << sink;
  }
  // Only the user chooses the output.
  EXPECT_EQ(audio.isPropertySettable(platform::kAudioObjectSystemObject, defaultOutput).settable, false);
  EXPECT_NE(audio.setPropertyData(platform::kAudioObjectSystemObject, defaultOutput, b), kAudioHardwareNoError);
  EXPECT_EQ(audio.getPropertyData(platform::kAudioObjectSystemObject, defaultOutput).value, a);
}

TEST_F(PulseTest, TheMuteOfADeviceIsItsSinksMute) {
  struct Case {
    std::string sink, other;
    bool muted;
  };
  for (const Case& c : {Case{"null_a", "null_b", true}, Case{"null_a", "null_b", false}, Case{"null_b", "null_a", true},
                        Case{"null_b", "null_a", false}}) {
    SCOPED_TRACE(c.sink + (c.muted ? " muted" : " unmuted"));
    AudioObjectID id = device(c.sink);
    platform::AudioSettable settable = audio.isPropertySettable(id, mute);
    EXPECT_EQ(settable.status, kAudioHardwareNoError);
    EXPECT_TRUE(settable.settable);

    ASSERT_TRUE(pactl({"set-sink-mute", c.sink, c.muted ? "1" : "0"}));
    platform::AudioRead read = audio.getPropertyData(id, mute);
    EXPECT_EQ(read.status, kAudioHardwareNoError);
    EXPECT_EQ(read.value, c.muted ? 1u : 0u);

    bool otherMuted = sinkMuted(c.other);
    EXPECT_EQ(audio.setPropertyData(id, mute, c.muted ? 0 : 1), kAudioHardwareNoError);
    EXPECT_EQ(sinkMuted(c.sink), !c.muted);
    EXPECT_EQ(sinkMuted(c.other), otherMuted);
  }
}

TEST_F(PulseTest, AddressesThatNameNothingFail) {
  AudioObjectID a = device("null_a");
  struct Case {
    const char* what;
    AudioObjectID object;
    AudioObjectPropertyAddress address;
    platform::OSStatus status;
  };
  const Case cases[] = {
      {"no device", platform::kAudioObjectUnknown, mute, kAudioHardwareBadObjectError},
      {"the system's mute", platform::kAudioObjectSystemObject, mute, kAudioHardwareUnknownPropertyError},
      {"a device's default output", a, defaultOutput, kAudioHardwareUnknownPropertyError},
      {"the global mute", a, {platform::kAudioDevicePropertyMute, platform::kAudioObjectPropertyScopeGlobal, 0},
       kAudioHardwareUnknownPropertyError},
      {"a mute's other element", a, {platform::kAudioDevicePropertyMute, platform::kAudioDevicePropertyScopeOutput, 1},
       kAudioHardwareUnknownPropertyError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(audio.getPropertyData(c.object, c.address).status, c.status);
    EXPECT_EQ(audio.setPropertyData(c.object, c.address, 1), c.status);
    EXPECT_EQ(audio.isPropertySettable(c.object, c.address).status, c.status);
    EXPECT_EQ(audio.addPropertyListener(c.object, c.address, [] {}).status, c.status);
  }
  EXPECT_FALSE(sinkMuted("null_a"));
}

// A sink of the test's own, unloaded by the test.
class LoadedSink {
 public:
  explicit LoadedSink(const std::string& name) {
    auto lines = pactl({"load-module", "module-null-sink", "sink_name=" + name});
    if (lines && lines->size() == 1) module_ = lines->front();
  }
  ~LoadedSink() { unload(); }
  bool loaded() const { return !module_.empty(); }
  void unload() {
    if (loaded()) pactl({"unload-module", module_});
    module_.clear();
  }

 private:
  std::string module_;
};

TEST_F(PulseTest, ARemovedSinkFailsItsCalls) {
  LoadedSink sink("null_gone");
  ASSERT_TRUE(sink.loaded());
  AudioObjectID gone = device("null_gone");
  ASSERT_EQ(audio.getPropertyData(gone, mute).status, kAudioHardwareNoError);
  sink.unload();

  EXPECT_EQ(audio.getPropertyData(gone, mute).status, kAudioHardwareBadObjectError);
  EXPECT_EQ(audio.setPropertyData(gone, mute, 1), kAudioHardwareBadObjectError);
  platform::AudioSettable settable = audio.isPropertySettable(gone, mute);
  EXPECT_EQ(settable.status, kAudioHardwareBadObjectError);
  EXPECT_FALSE(settable.settable);
  // The others carry on.
  EXPECT_EQ(audio.getPropertyData(platform::kAudioObjectSystemObject, defaultOutput).value, device("null_a"));
  EXPECT_EQ(audio.getPropertyData(device("null_b"), mute).status, kAudioHardwareNoError);
}

TEST_F(PulseTest, RemovingTheDefaultSinkSwitchesTheDefaultDevice) {
  LoadedSink sink("null_gone");
  ASSERT_TRUE(sink.loaded());
  AudioObjectID gone = device("null_gone");
  ASSERT_TRUE(pactl({"set-default-sink", "null_gone"}));
  ASSERT_EQ(audio.getPropertyData(platform::kAudioObjectSystemObject, defaultOutput).value, gone);
  int switches = 0;
  ASSERT_EQ(audio.addPropertyListener(platform::kAudioObjectSystemObject, defaultOutput, [&] { ++switches; }).status,
            kAudioHardwareNoError);
  sink.unload();

  EXPECT_TRUE(pumpUntil([&] { return switches == 1; }));
  platform::AudioRead now = audio.getPropertyData(platform::kAudioObjectSystemObject, defaultOutput);
  EXPECT_EQ(now.status, kAudioHardwareNoError);
  EXPECT_TRUE(now.value == device("null_a") || now.value == device("null_b")) << now.value;
}

}  // namespace
}  // namespace audiotest
