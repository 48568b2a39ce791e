// The sway key tap against a stand-in for sway's IPC socket: what it binds
// and unbinds, the thread its listener hears on, and a connection that
// breaks. What sway itself does with the bindings is tested under the
// Wayland test desktop (tests/wayland/sway).

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/wayland/sway/SwayKeyTap.h"
#include "wayland/support/WaylandDesktop.h"
#include "wayland/swaytap/FakeSway.h"

namespace {

using Kind = keys::KeyEvent::Kind;
using platform::KeyTap;
using platform::Listening;
using swaytaptest::FakeSway;
using waylandtest::eventually;

const Listening kShiftK{{{keys::flag::leftShift, keys::code::k}}, {}, false};
const Listening kF7{{{0, keys::code::f7}}, {}, false};

// sway_ is declared before tap_, so the socket exists when the tap gets its path and outlasts the
// tap.
class SwayKeyTapTest : public testing::Test {
 protected:
  // The callbacks run on the tap's thread, so whatever they record is guarded by lock_. onKey_ is
  // called with that lock held: a hook that called heardKinds or took lock_ itself would deadlock.
  KeyTap::Listener listener() {
    return {[this](const keys::KeyEvent& event) {
              std::lock_guard guard(lock_);
              heard_.push_back(event);
              threads_.push_back(std::this_thread::get_id());
              if (onKey_) onKey_();
              return true;
            },
            [this](KeyTap::Loss loss) {
              std::lock_guard guard(lock_);
              losses_.push_back(loss);
            }};
  }
  std::vector<Kind> heardKinds() {
    std::lock_guard guard(lock_);
    std::vector<Kind> kinds;
    for (const keys::KeyEvent& event : heard_) kinds.push_back(event.kind);
    return kinds;
  }
  // Polls for up to two seconds, since a command may be recorded after the call that caused it has
  // returned. The whole command has to match, not just its start.
  bool ran(const std::string& command) {
    return eventually([&] { return std::ranges::count(sway_.commands(), command) > 0; }, 2);
  }
  // The placeholder stands in for a missing binding, so a failed expectation prints readable text
  // and nothing empty is dereferenced.
  std::string bound(const std::string& binding) { return sway_.boundCommand(binding).value_or("(not bound)"); }

  FakeSway sway_;
  waylanddesktop::sway::SwayKeyTap tap_{sway_.socket()};
  std::mutex lock_;
  std::vector<keys::KeyEvent> heard_;
  std::vector<std::thread::id> threads_;
  std::vector<KeyTap::Loss> losses_;
  std::function<void()> onKey_;
};

TEST_F(SwayKeyTapTest, BindingsFollowWhatItListensForAndGoWithTheTap) {
  EXPECT_TRUE(tap_.mayListen());
  auto tap = tap_.open(listener());
  ASSERT_TRUE(tap);
  ASSERT_TRUE(tap_.listenFor(*tap, {{{keys::flag::leftShift, keys::code::k}}, {keys::code::escape}, false}));
  EXPECT_NE(bound("bindsym --no-repeat Shift+k "), "(not bound)");
  EXPECT_NE(bound("bindsym --release Shift+k "), "(not bound)");
  EXPECT_NE(bound("bindsym --no-repeat Escape "), "(not bound)");

  // Listening for F7 replaces the whole earlier set. Both former chords go, each with its press
  // and its release binding, which makes four commands.
  ASSERT_TRUE(tap_.listenFor(*tap, kF7));
  for (const char* gone : {"unbindsym --no-repeat Shift+k", "unbindsym --release Shift+k",
                           "unbindsym --no-repeat Escape", "unbindsym --release Escape"}) {
    EXPECT_TRUE(ran(gone)) << gone;
  }
  // Opening a second tap takes the place of the first: F7 is unbound without a call to listenFor,
  // and the old handle is no longer enabled.
  auto another = tap_.open(listener());
  ASSERT_TRUE(another);
  EXPECT_TRUE(ran("unbindsym --no-repeat F7"));
  EXPECT_FALSE(tap_.isEnabled(*tap)) << "a tap replaced";

  ASSERT_TRUE(tap_.listenFor(*another, kShiftK));
  {
    // Scoped, so that this tap's destructor runs before the commands are counted.
    waylanddesktop::sway::SwayKeyTap gone{sway_.socket()};
    auto last = gone.open(listener());
    ASSERT_TRUE(last);
    ASSERT_TRUE(gone.listenFor(*last, kF7));
  }
  // One unbinding came when another replaced the first tap, the second from the tap that just
  // went. The count isn't polled, so the destructor must have had its commands run by the time it
  // returns.
  std::size_t unbound = std::ranges::count(sway_.commands(), "unbindsym --release F7");
  EXPECT_EQ(unbound, 2u) << "the tap that went removed its bindings";
}

TEST_F(SwayKeyTapTest, APressAndItsReleaseReachTheListenerOnTheTapsOwnThread) {
  auto tap = tap_.open(listener());
  ASSERT_TRUE(tap);
  ASSERT_TRUE(tap_.listenFor(*tap, kShiftK));
  sway_.fire(bound("bindsym --no-repeat Shift+k "));
  sway_.fire(bound("bindsym --release Shift+k "));
  // Two binding events become four key events: the press gives flags then down, the release gives
  // up then flags.
  ASSERT_TRUE(eventually([&] { return heardKinds().size() == 4; }, 2));
  EXPECT_EQ(heardKinds(), (std::vector{Kind::flags, Kind::down, Kind::up, Kind::flags}));
  // Taken only after the last heardKinds call, which locks the same mutex.
  std::lock_guard guard(lock_);
  EXPECT_EQ(heard_[1].code, keys::code::k);
  EXPECT_TRUE(std::ranges::none_of(threads_, [](std::thread::id id) { return id == std::this_thread::get_id(); }));
}

TEST_F(SwayKeyTapTest, AnEventOfBindingsReplacedIsNotTakenForTheNewOnes) {
  auto tap = tap_.open(listener());
  ASSERT_TRUE(tap);
  ASSERT_TRUE(tap_.listenFor(*tap, kShiftK));
  // Kept before the change, because the text sway echoes in an event is what ties that event to
  // one set of bindings.
  std::string old = bound("bindsym --no-repeat Shift+k ");
  ASSERT_TRUE(tap_.listenFor(*tap, kF7));
  // The stale event goes first on the same connection, so if it were accepted it would be heard
  // ahead of F7.
  sway_.fire(old);
  sway_.fire(bound("bindsym --no-repeat F7 "));
  ASSERT_TRUE(eventually([&] { return !heardKinds().empty(); }, 2));
  // Leaves time for a wrongly accepted event to show up. F7 has no modifier, so its press is a
  // single down event without a flags event before it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::lock_guard guard(lock_);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].code, keys::code::f7);
}

TEST_F(SwayKeyTapTest, ABrokenConnectionLosesTheTapAndEnableBindsAgain) {
  auto tap = tap_.open(listener());
  ASSERT_TRUE(tap);
  ASSERT_TRUE(tap_.listenFor(*tap, kShiftK));
  std::string before = bound("bindsym --no-repeat Shift+k ");
  sway_.dropSubscribers();
  // The loss is reported from the tap's thread some time after the connection ends, so it has to
  // be waited for.
  ASSERT_TRUE(eventually([&] {
    std::lock_guard guard(lock_);
    return !losses_.empty();
  }, 2));
  EXPECT_FALSE(tap_.isEnabled(*tap));
  {
    std::lock_guard guard(lock_);
    EXPECT_EQ(losses_, std::vector{KeyTap::Loss::timedOut});
  }

  tap_.enable(*tap);
  EXPECT_TRUE(tap_.isEnabled(*tap));
  // The command differs from the one before the break even though the chord is the same, so the
  // two bindings can be told apart.
  std::string again = bound("bindsym --no-repeat Shift+k ");
  EXPECT_NE(again, before) << "bound again over the new connection";
  sway_.fire(again);
  // Only the press is fired, which gives flags and down.
  EXPECT_TRUE(eventually([&] { return heardKinds().size() == 2; }, 2));
}

// The session changes what it listens for from inside the listener when a
// recording ends: the change is made once the key's events are delivered.
TEST_F(SwayKeyTapTest, TheListenerMayChangeWhatTheTapListensFor) {
  auto tap = tap_.open(listener());
  ASSERT_TRUE(tap);
  ASSERT_TRUE(tap_.listenFor(*tap, kShiftK));
  std::atomic<bool> changed = false;
  onKey_ = [&] {
    // The hook runs for every key event, and the exchange lets only the first one ask for the
    // change. It runs on the tap's thread inside the callback, so listenFor must return there
    // without waiting for that callback to end.
    if (!changed.exchange(true)) {
      EXPECT_TRUE(tap_.listenFor(*tap, kF7));
    }
  };
  sway_.fire(bound("bindsym --no-repeat Shift+k "));
  EXPECT_TRUE(ran("unbindsym --no-repeat Shift+k"));
  EXPECT_TRUE(eventually([&] { return sway_.boundCommand("bindsym --no-repeat F7 ").has_value(); }, 2));
  // The change was asked for at the flags event, yet the down event of the same press still
  // arrives.
  EXPECT_EQ(heardKinds(), (std::vector{Kind::flags, Kind::down})) << "both events of the press, before the change";
}

TEST_F(SwayKeyTapTest, NothingAnswersWhereNoSwayListens) {
  // The suffix gives a path in the fake's folder where nothing listens.
  waylanddesktop::sway::SwayKeyTap nowhere{sway_.socket() + ".none"};
  EXPECT_FALSE(nowhere.mayListen());
  EXPECT_FALSE(nowhere.open(listener()));
}

}  // namespace
