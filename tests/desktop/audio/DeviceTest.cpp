// Sinks as output devices: the default sink is the default output, a sink's
// mute is the device's mute, and a sink that goes away fails its calls.

#include <string>

#include <gtest/gtest.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

TEST_F(PulseTest, TheDefaultSinkIsTheDefaultOutput) {
  // SetUp leaves null_a as the default, so starting with null_b makes both steps real switches.
  for (const char* sink : {"null_b", "null_a"}) {
    ASSERT_TRUE(pactl({"set-default-sink", sink}));
    EXPECT_EQ(audio.defaultOutput(), sink);
  }
}

TEST_F(PulseTest, TheMuteOfADeviceIsItsSinksMute) {
  struct Case {
    std::string sink, other;
    bool muted;
  };
  // Each sink is taken from muted to unmuted and the other way round. The second case leaves
  // null_a muted, so the null_b cases run beside a muted sink and the null_a cases beside an
  // unmuted one.
  for (const Case& c : {Case{"null_a", "null_b", true}, Case{"null_a", "null_b", false}, Case{"null_b", "null_a", true},
                        Case{"null_b", "null_a", false}}) {
    SCOPED_TRACE(c.sink + (c.muted ? " muted" : " unmuted"));
    EXPECT_TRUE(audio.canMute(c.sink));
    ASSERT_TRUE(pactl({"set-sink-mute", c.sink, c.muted ? "1" : "0"}));
    EXPECT_EQ(audio.muted(c.sink), c.muted);

    // Read rather than assumed, since the other sink's state depends on the cases before.
    bool otherMuted = sinkMuted(c.other);
    // Reading is checked against a mute set by pactl, writing against one read by pactl, so
    // matching mistakes in the two directions can't cancel out.
    EXPECT_TRUE(audio.setMuted(c.sink, !c.muted));
    EXPECT_EQ(sinkMuted(c.sink), !c.muted);
    EXPECT_EQ(sinkMuted(c.other), otherMuted);
  }
}

TEST_F(PulseTest, ADeviceThatIsNoSinkFails) {
  // PulseAudio itself resolves @DEFAULT_SOURCE@, but to a source, so it must not pass for an
  // output device.
  for (const char* name : {"null_none", "", "@DEFAULT_SOURCE@"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(audio.muted(name), std::nullopt);
    EXPECT_FALSE(audio.setMuted(name, true));
    EXPECT_FALSE(audio.canMute(name));
    EXPECT_FALSE(audio.watchMute(name, [] {}));
  }
  // A failed setMuted(name, true) must not have landed on the default sink instead.
  EXPECT_FALSE(sinkMuted("null_a"));
}

// A sink of the test's own, unloaded by the test.
class LoadedSink {
 public:
  explicit LoadedSink(const std::string& name) {
    auto lines = pactl({"load-module", "module-null-sink", "sink_name=" + name});
    // load-module prints the new module's index, which unloading needs. Any other output leaves
    // module_ empty, and loaded() false.
    if (lines && lines->size() == 1) module_ = lines->front();
  }
  ~LoadedSink() { unload(); }
  bool loaded() const { return !module_.empty(); }
  void unload() {
    if (loaded()) pactl({"unload-module", module_});
    // Clearing makes a second call do nothing, so the destructor is harmless after a test has
    // unloaded the sink itself.
    module_.clear();
  }

 private:
  std::string module_;
};

TEST_F(PulseTest, ARemovedSinkFailsItsCalls) {
  LoadedSink sink("null_gone");
  ASSERT_TRUE(sink.loaded());
  // Shows that the sink answered while it existed, so the failures below come from its removal.
  ASSERT_EQ(audio.muted("null_gone"), false);
  sink.unload();

  EXPECT_EQ(audio.muted("null_gone"), std::nullopt);
  EXPECT_FALSE(audio.setMuted("null_gone", true));
  EXPECT_FALSE(audio.canMute("null_gone"));
  // The others carry on.
  EXPECT_EQ(audio.defaultOutput(), "null_a");
  EXPECT_EQ(audio.muted("null_b"), false);
}

TEST_F(PulseTest, RemovingTheDefaultSinkSwitchesTheDefaultOutput) {
  LoadedSink sink("null_gone");
  ASSERT_TRUE(sink.loaded());
  ASSERT_TRUE(pactl({"set-default-sink", "null_gone"}));
  ASSERT_EQ(audio.defaultOutput(), "null_gone");
  int switches = 0;
  // Watching starts only once null_gone is seen as the default, so the one switch counted is the
  // removal's.
  auto watch = audio.watchDefaultOutput([&] { ++switches; });
  ASSERT_TRUE(watch);
  sink.unload();

  EXPECT_TRUE(pumpUntil([&] { return switches == 1; }));
  auto now = audio.defaultOutput();
  // Which remaining sink takes over is the server's choice, so either will do.
  EXPECT_TRUE(now == "null_a" || now == "null_b") << now.value_or("none");
}

}  // namespace
}  // namespace audiotest
