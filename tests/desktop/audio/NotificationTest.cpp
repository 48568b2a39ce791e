// Watches hear of default-sink switches and mute changes on the main loop,
// and never from inside one of the backend's own calls.

#include <vector>

#include <gtest/gtest.h>

#include "desktop/audio/PulseFixture.h"

namespace audiotest {
namespace {

class NotificationTest : public PulseTest {};

TEST_F(NotificationTest, EachSwitchOfTheDefaultSinkNotifiesOnce) {
  int heard = 0, witness = 0;
  auto watch = audio.watchDefaultOutput([&] { ++heard; });
  auto witnessWatch = audio.watchDefaultOutput([&] { ++witness; });
  ASSERT_TRUE(watch && witnessWatch);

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

  watch.reset();
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  EXPECT_TRUE(pumpUntil([&] { return witness == 3; }));
  EXPECT_EQ(heard, 2);
}

TEST_F(NotificationTest, AMuteChangeNotifiesThatSinksListeners) {
  std::vector<bool> seenA;
  int heardB = 0;
  // As the mute session does: read the new state when told of a change.
  auto watchA = audio.watchMute("null_a", [&] { seenA.push_back(audio.muted("null_a").value_or(false)); });
  auto watchB = audio.watchMute("null_b", [&] { ++heardB; });
  ASSERT_TRUE(watchA && watchB);

  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "1"}));
  ASSERT_TRUE(pumpUntil([&] { return !seenA.empty(); }));
  EXPECT_TRUE(seenA.back());
  EXPECT_EQ(heardB, 0);

  std::size_t before = seenA.size();
  ASSERT_TRUE(pactl({"set-sink-mute", "null_b", "1"}));
  EXPECT_TRUE(pumpUntil([&] { return heardB == 1; }));
  EXPECT_EQ(seenA.size(), before);

  ASSERT_TRUE(pactl({"set-sink-mute", "null_a", "0"}));
  ASSERT_TRUE(pumpUntil([&] { return seenA.size() > before; }));
  EXPECT_FALSE(seenA.back());
}

// The calls wait for the server by serving the main loop; the events that
// arrive meanwhile are delivered only after the call has returned.
TEST_F(NotificationTest, BlocksNeverRunInsideACall) {
  int insideCall = 0, ranInside = 0, ran = 0;
  auto changed = [&] {
    ++ran;
    if (insideCall > 0) ++ranInside;
  };
  auto watchMute = audio.watchMute("null_a", changed);
  auto watchDefault = audio.watchDefaultOutput(changed);
  ASSERT_TRUE(watchMute && watchDefault);
  auto call = [&](auto&& f) {
    ++insideCall;
    f();
    --insideCall;
  };

  // Our own write changes the sink; its event comes while the reads wait.
  call([&] { EXPECT_TRUE(audio.setMuted("null_a", true)); });
  for (int i = 0; i < 20; ++i) call([&] { audio.muted("null_a"); });
  // Somebody else's switch arrives while the calls wait (they are the only ones serving the loop).
  ASSERT_TRUE(pactl({"set-default-sink", "null_b"}));
  double until = loop.now() + 0.3;
  while (loop.now() < until) call([&] { audio.defaultOutput(); });
  EXPECT_EQ(ran, 0);

  EXPECT_TRUE(pumpUntil([&] { return ran >= 2; }));
  EXPECT_EQ(ranInside, 0);
}

}  // namespace
}  // namespace audiotest
