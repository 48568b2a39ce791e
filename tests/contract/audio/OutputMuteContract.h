#pragma once
// What the mute session expects of the default output and its mute,
// whichever desktop gives them: the device the user chose, a mute that
// reads back as set and as the user sees it, watches that hear the user's
// changes on the main loop and nothing once dropped.
//
// A fixture type gives the service and two output devices, and acts as the
// user does:
//   platform::AudioHardware& audio();
//   platform::OutputDevice device(int which);      // 0 or 1; 0 is the default at the start
//   void userChoosesDefault(int which);
//   void userSetsMute(int which, bool muted);
//   std::optional<bool> mutedAsTheUserSees(int which);
//   bool waitFor(const std::function<bool()>&);   // serving the main loop, within a few seconds
//   void serve();                                  // the main loop, for a moment
// Both devices start unmuted, and each test leaves them so.

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/AudioHardware.h"

namespace contract {

template <class Fixture>
class OutputMuteContract : public testing::Test {
 protected:
  Fixture fixture;
};

TYPED_TEST_SUITE_P(OutputMuteContract);

TYPED_TEST_P(OutputMuteContract, TheDefaultOutputIsTheDeviceTheUserChose) {
  auto& audio = this->fixture.audio();
  EXPECT_EQ(audio.defaultOutput(), this->fixture.device(0));
  int heard = 0;
  auto watch = audio.watchDefaultOutput([&] { ++heard; });
  ASSERT_TRUE(watch);
  this->fixture.userChoosesDefault(1);
  EXPECT_TRUE(this->fixture.waitFor([&] { return heard == 1; }));
  EXPECT_EQ(audio.defaultOutput(), this->fixture.device(1));
  watch.reset();
  this->fixture.userChoosesDefault(0);
  this->fixture.serve();
  EXPECT_EQ(heard, 1) << "a dropped watch hears nothing";
  EXPECT_EQ(audio.defaultOutput(), this->fixture.device(0));
}

TYPED_TEST_P(OutputMuteContract, AMuteReadsBackAndIsWhatTheUserSees) {
  auto& audio = this->fixture.audio();
  const platform::OutputDevice speakers = this->fixture.device(0);
  EXPECT_TRUE(audio.canMute(speakers));
  EXPECT_EQ(audio.muted(speakers), false);
  ASSERT_TRUE(audio.setMuted(speakers, true));
  EXPECT_EQ(audio.muted(speakers), true);
  EXPECT_EQ(this->fixture.mutedAsTheUserSees(0), true);
  EXPECT_EQ(this->fixture.mutedAsTheUserSees(1), false) << "only that device";
  ASSERT_TRUE(audio.setMuted(speakers, false));
  EXPECT_EQ(audio.muted(speakers), false);
  EXPECT_EQ(this->fixture.mutedAsTheUserSees(0), false) << "unmuted again, as it was";
}

TYPED_TEST_P(OutputMuteContract, AWatchHearsTheUsersChangesOfItsDeviceOnly) {
  auto& audio = this->fixture.audio();
  std::vector<bool> seen;
  int heardOther = 0;
  // As the session does: read the new state when told of a change.
  auto watch = audio.watchMute(this->fixture.device(0),
                               [&] { seen.push_back(audio.muted(this->fixture.device(0)).value_or(false)); });
  auto other = audio.watchMute(this->fixture.device(1), [&] { ++heardOther; });
  ASSERT_TRUE(watch && other);
  this->fixture.userSetsMute(0, true);
  ASSERT_TRUE(this->fixture.waitFor([&] { return !seen.empty(); }));
  EXPECT_TRUE(seen.back());
  this->fixture.userSetsMute(0, false);
  ASSERT_TRUE(this->fixture.waitFor([&] { return !seen.back(); }));
  this->fixture.serve();
  EXPECT_EQ(heardOther, 0);
  const std::size_t before = seen.size();
  watch.reset();
  this->fixture.userSetsMute(0, true);
  this->fixture.serve();
  EXPECT_EQ(seen.size(), before) << "a dropped watch hears nothing";
  this->fixture.userSetsMute(0, false);
}

TYPED_TEST_P(OutputMuteContract, ADeviceThatIsNotThereCannotBeMutedOrWatched) {
  auto& audio = this->fixture.audio();
  const platform::OutputDevice none = this->fixture.device(0) + "-not-there";
  EXPECT_EQ(audio.muted(none), std::nullopt);
  EXPECT_FALSE(audio.canMute(none));
  EXPECT_FALSE(audio.setMuted(none, true));
  EXPECT_FALSE(audio.watchMute(none, [] {}));
}

REGISTER_TYPED_TEST_SUITE_P(OutputMuteContract, TheDefaultOutputIsTheDeviceTheUserChose,
                            AMuteReadsBackAndIsWhatTheUserSees, AWatchHearsTheUsersChangesOfItsDeviceOnly,
                            ADeviceThatIsNotThereCannotBeMutedOrWatched);

}  // namespace contract
