// Listeners hear of default-sink switches and mute changes on the main loop,
// and never from inside one of the backend's own calls.

#include <vector>

#include <gtest/gtest.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

using platform::kAudioHardwareNoError;
using platform::kAudioObjectSystemObject;

class NotificationTest : public PulseTest {
 protected:
  std::uint64_t listen(AudioObjectID object, const AudioObjectPropertyAddress& address, std::function<void()> block) {
    platform::AudioListener listener = audio.addPropertyListener(object, address, std::move(block));
    EXPECT_EQ(listener.status, kAudioHardwareNoError);
    return listener.token;
  }
};

TEST_F(NotificationTest, EachSwitchOfTheDefaultSinkNotifiesOnce) {
  int heard = 0, witness = 0;
  std::uint64_t token = listen(kAudioObjectSystemObject, defaultOutput, [&] { ++heard; });
  listen(kAudioObjectSystemObject, defaultOutput, [&] { ++witness; });

  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  EXPECT_TRUE(pumpUntil([&] { return witness == 1; }));
  // Server changes that leave the default sink alone: another default source, the same default sink.
  ASSERT_TRUE(pactl({"set-default-source", "null_a.monitor"}));
  ASSERT_TRUE(pactl({"set-default-source", "null_b.monitor"}));
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  ASSERT_TRUE(pactl({"set-default-sink", "null_a"}));
  EXPECT_TRUE(pumpUntil([&] { return witness == 2; }));
  pump(0.2);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(witness, 2);

  audio.removePropertyListener(kAudioObjectSystemObject, defaultOutput, token);
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  EXPECT_TRUE(pumpUntil([&] { return witness == 3; }));
  EXPECT_EQ(heard, 2);
}

TEST_F(NotificationTest, AMuteChangeNotifiesThatSinksListeners) {
  AudioObjectID a = device("null_a"), b = device("null_b");
  std::vector<std::uint32_t> seenA;
  int heardB = 0;
  // As the mute session does: read the new state when told of a change.
  listen(a, mute, [&] { seenA.push_back(audio.getPropertyData(a, mute).value); });
  listen(b, mute, [&] { ++heardB; });

  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "1"}));
  ASSERT_TRUE(pumpUntil([&] { return !seenA.empty(); }));
  EXPECT_EQ(seenA.back(), 1u);
  EXPECT_EQ(heardB, 0);

  std::size_t before = seenA.size();
  ASSERT_TRUE(pactl({"set-sink-mute", "null_b", "1"}));
  EXPECT_TRUE(pumpUntil([&] { return heardB == 1; }));
  EXPECT_EQ(seenA.size(), before);

  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "0"}));
  ASSERT_TRUE(pumpUntil([&] { return seenA.size() > before; }));
  EXPECT_EQ(seenA.back(), 0u);
}

// The calls wait for the server by serving the main loop; the events that
// arrive meanwhile are delivered only after the call has returned.
TEST_F(NotificationTest, BlocksNeverRunInsideACall) {
  AudioObjectID a = device("null_a");
  int insideCall = 0, ranInside = 0, ran = 0;
  auto block = [&] {
    ++ran;
    if (insideCall > 0) ++ranInside;
  };
  listen(a, mute, block);
  listen(kAudioObjectSystemObject, defaultOutput, block);
  auto call = [&](auto&& f) {
    ++insideCall;
    f();
    --insideCall;
  };

  // Our own write changes the sink; its event comes while the reads wait.
  call([&] { EXPECT_EQ(audio.setPropertyData(a, mute, 1), kAudioHardwareNoError); });
  for (int i = 0; i < 20; ++i) call([&] { audio.getPropertyData(a, mute); });
  // Somebody else's switch arrives while the calls wait (they are the only ones serving the loop).
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  double until = loop.now() + 0.3;
  while (loop.now() < until) call([&] { audio.getPropertyData(kAudioObjectSystemObject, defaultOutput); });
  EXPECT_EQ(ran, 0);

  EXPECT_TRUE(pumpUntil([&] { return ran >= 2; }));
  EXPECT_EQ(ranInside, 0);
}

}  // namespace
}  // namespace audiotest
