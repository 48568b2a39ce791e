/*
 * Drives a mute lease against a fake setting and checks that it undoes no mute but its own. A
 * lease starts once, by begin or resume; observe tells it of later changes; restore unmutes only
 * if the lease still owns the mute and the setting still reads as muted. Setting stands in for the
 * device and records the reads and writes that the tests compare.
 */
#include "core/media/TemporaryMute.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {
namespace {

using Failure = TemporaryMute::Failure;

// A mute setting that records what a lease does to it.
struct Setting {
  std::optional<bool> muted = false;  // absent: it cannot be read
  // When set, each write fails with this and leaves muted as it was.
  std::optional<Failure> writeFailure;
  int reads = 0;
  std::vector<bool> writes;

  // Both callbacks capture this, so the Setting must outlive the lease and stay where it is; the
  // tests declare it first.
  TemporaryMute lease() {
    return TemporaryMute(
        [this] {
          ++reads;
          return muted;
        },
        [this](bool value) -> std::expected<void, Failure> {
          // Recorded before the failure check, so that failed attempts count too.
          writes.push_back(value);
          if (writeFailure) return std::unexpected(*writeFailure);
          muted = value;
          return {};
        });
  }
};

TEST(TemporaryMute, MutesAnUnmutedSettingAndUnmutesItOnRestore) {
  Setting setting;
  TemporaryMute mute = setting.lease();
  EXPECT_EQ(mute.begin(), true);
  EXPECT_EQ(setting.writes, std::vector{true});
  EXPECT_TRUE(mute.ownsMute());

  mute.restore();
  EXPECT_EQ(setting.writes, (std::vector{true, false}));
  EXPECT_EQ(setting.muted, false);
  EXPECT_FALSE(mute.ownsMute());
}

TEST(TemporaryMute, LeavesAMuteMadeBySomebodyElse) {
  Setting setting;
  setting.muted = true;
  TemporaryMute mute = setting.lease();
  // False is a success, not an error: the lease has started but owns nothing, so restore has
  // nothing to undo.
  EXPECT_EQ(mute.begin(), false);
  EXPECT_TRUE(mute.started());
  mute.observe(true);
  mute.restore();
  EXPECT_TRUE(setting.writes.empty());
  EXPECT_EQ(setting.muted, true);
}

TEST(TemporaryMute, UnreadableSettingMayBeTriedAgain) {
  Setting setting;
  setting.muted = std::nullopt;
  TemporaryMute mute = setting.lease();
  EXPECT_EQ(mute.begin(), std::unexpected(Failure::unavailable));
  EXPECT_FALSE(mute.started());
  EXPECT_TRUE(setting.writes.empty());

  setting.muted = false;
  EXPECT_EQ(mute.begin(), true);
  // One read for each begin, the failed one included.
  EXPECT_EQ(setting.reads, 2);
}

TEST(TemporaryMute, FailedMuteIsPassedOnAndNothingIsRestored) {
  // A failure that begin would not raise by itself at this point shows that
  // the write's own failure is the one passed on.
  Setting setting;
  setting.writeFailure = Failure::alreadyStarted;
  TemporaryMute mute = setting.lease();
  EXPECT_EQ(mute.begin(), std::unexpected(Failure::alreadyStarted));
  EXPECT_TRUE(mute.started());
  EXPECT_FALSE(mute.ownsMute());

  // Somebody else mutes after the failed write; restore must leave that alone.
  setting.muted = true;
  mute.restore();
  EXPECT_EQ(setting.writes, std::vector{true});
}

TEST(TemporaryMute, SomebodyElsesUnmuteEndsTheLease) {
  Setting setting;
  TemporaryMute mute = setting.lease();
  ASSERT_EQ(mute.begin(), true);
  // Ownership ends here for good, though the setting itself still reads as muted.
  mute.observe(false);
  mute.observe(true);  // muted again, by somebody else: not adopted
  mute.restore();
  EXPECT_EQ(setting.writes, std::vector{true});
}

TEST(TemporaryMute, RestoreUnmutesOnlyWhatIsStillMuted) {
  const struct {
    std::optional<bool> mutedAtRestore;
    std::vector<bool> writes;
  } cases[] = {
      {true, {true, false}},
      {false, {true}},
      {std::nullopt, {true}},
  };
  for (const auto& [mutedAtRestore, writes] : cases) {
    SCOPED_TRACE(testing::PrintToString(mutedAtRestore));
    Setting setting;
    TemporaryMute mute = setting.lease();
    ASSERT_EQ(mute.begin(), true);
    // Changed without a call to observe, so restore can learn of it only by reading the setting
    // itself.
    setting.muted = mutedAtRestore;
    mute.restore();
    EXPECT_EQ(setting.writes, writes);
    const int reads = setting.reads;
    mute.restore();
    EXPECT_EQ(setting.writes, writes);
    // A second restore does not even read, as the first ended the lease whatever it found.
    EXPECT_EQ(setting.reads, reads);
  }
}

TEST(TemporaryMute, FailedUnmuteIsDropped) {
  Setting setting;
  TemporaryMute mute = setting.lease();
  ASSERT_EQ(mute.begin(), true);
  // Set only after begin, so the mute succeeds and the unmute fails. Ownership ends all the same,
  // and the second restore does not try again.
  setting.writeFailure = Failure::unavailable;
  mute.restore();
  EXPECT_EQ(setting.writes, (std::vector{true, false}));
  EXPECT_FALSE(mute.ownsMute());
  mute.restore();
  EXPECT_EQ(setting.writes.size(), 2u);
}

TEST(TemporaryMute, ServesOnce) {
  Setting setting;
  TemporaryMute mute = setting.lease();
  ASSERT_EQ(mute.begin(), true);
  EXPECT_EQ(mute.begin(), std::unexpected(Failure::alreadyStarted));
  mute.restore();
  // Restoring does not make the lease fit for another start; a new mute needs a new lease.
  EXPECT_EQ(mute.begin(), std::unexpected(Failure::alreadyStarted));
  EXPECT_EQ(setting.writes, (std::vector{true, false}));
}

// A mute this process made before the device went out of reach.
TEST(TemporaryMute, ResumeTakesUpAMuteThatStillStands) {
  const struct {
    std::optional<bool> muted;
    std::expected<bool, Failure> resumed;
    std::vector<bool> writes;
  } cases[] = {
      {true, true, {}},        // still muted: ours again, nothing written
      {false, true, {true}},   // unmuted meanwhile: muted again, as begin does
      {std::nullopt, std::unexpected(Failure::unavailable), {}},
  };
  for (const auto& c : cases) {
    Setting setting;
    setting.muted = c.muted;
    TemporaryMute mute = setting.lease();
    // Unlike begin, which leaves an existing mute to its maker and returns false, resume claims it
    // and returns true. An unreadable setting is an error and leaves nothing owned, so the restore
    // below writes nothing.
    EXPECT_EQ(mute.resume(), c.resumed);
    EXPECT_EQ(setting.writes, c.writes);
    EXPECT_EQ(mute.ownsMute(), c.resumed.has_value());
    mute.restore();
    if (c.resumed) {
      EXPECT_EQ(setting.muted, false) << "undone at restore";
    }
  }
  Setting setting;
  TemporaryMute mute = setting.lease();
  ASSERT_TRUE(mute.begin());
  // Resume shares the single start with begin, so it is refused once begin has succeeded.
  EXPECT_EQ(mute.resume(), std::unexpected(Failure::alreadyStarted));
}

}  // namespace
}  // namespace core
