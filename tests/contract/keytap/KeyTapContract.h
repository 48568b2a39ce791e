#pragma once
// What every desktop's key tap must do, as the shortcut listener uses it: it
// hears the user's keys in order with the modifiers held; a key it listens
// for (a chord's key, or a key on its own), and swallows, reaches no
// application; every other key, and every modifier change, passes; with everything swallowable (a shortcut
// recording) no key reaches the application.
//
// The type parameter is a fixture (a testing::Test) that gives:
//   platform::KeyTap& tap();
//   void openField();  // an empty single-line field, focused, in front
//   std::string fieldText(const std::string& expected);  // UTF-8, once it equals expected or after a while
//   // The user holds the modifier keys, presses and releases key, and lets the modifiers go.
//   void userPresses(const std::vector<keys::KeyCode>& modifiers, keys::KeyCode key);
//   bool waitFor(const std::function<bool()>& done);  // serves the desktop until done, or gives up
//   void settle();  // time for what passed to arrive
// A desktop whose compositor reports only the chords it was asked to bind
// (KeyTap.h) declares it, and is held to what such a tap does instead:
//   static constexpr bool reportsOnlyBoundChords = true;
// it hears no key it did not bind, and refuses every key for a recording.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "base/keys/KeyEvent.h"
#include "platform/KeyTap.h"

namespace contract {

// What the tap delivered, from whichever thread it calls on, and its answers.
class Heard {
 public:
  // Swallows the key downs and ups of the keys it was told.
  platform::KeyTap::Listener listener() {
    return {[this](const keys::KeyEvent& event) {
              std::lock_guard guard(lock_);
              events_.push_back(event);
              return event.kind != keys::KeyEvent::Kind::flags &&
                     (swallowAll_ || std::ranges::find(swallowed_, event.code) != swallowed_.end());
            },
            [](platform::KeyTap::Loss) { ADD_FAILURE() << "the tap was lost"; }};
  }
  void swallow(std::vector<keys::KeyCode> codes, bool all = false) {
    std::lock_guard guard(lock_);
    swallowed_ = std::move(codes);
    swallowAll_ = all;
  }
  std::vector<keys::KeyEvent> events() {
    std::lock_guard guard(lock_);
    return events_;
  }
  bool has(keys::KeyEvent::Kind kind, keys::KeyCode code) {
    std::lock_guard guard(lock_);
    return std::ranges::any_of(events_, [&](const keys::KeyEvent& e) { return e.kind == kind && e.code == code; });
  }

 private:
  std::mutex lock_;
  std::vector<keys::KeyEvent> events_;
  std::vector<keys::KeyCode> swallowed_;
  bool swallowAll_ = false;
};

template <class Desktop>
class KeyTapContract : public Desktop {
 protected:
  static constexpr bool reportsOnlyBoundChords = requires { requires Desktop::reportsOnlyBoundChords; };

  // A tap that listens for this and swallows the keys of what it listens for.
  platform::KeyTap::Handle open(const platform::Listening& listening) {
    std::vector<keys::KeyCode> swallowed = listening.keys;
    for (const platform::Listening::Chord& chord : listening.chords) {
      if (chord.key) swallowed.push_back(*chord.key);
    }
    heard.swallow(swallowed, listening.everyKey);
    auto tap = this->tap().open(heard.listener());
    EXPECT_TRUE(tap);
    if (!tap) return {};
    EXPECT_TRUE(this->tap().isEnabled(*tap));
    EXPECT_TRUE(this->tap().listenFor(*tap, listening));
    return *tap;
  }
  bool heardPress(keys::KeyCode code) {
    using Kind = keys::KeyEvent::Kind;
    return this->waitFor([&] { return heard.has(Kind::down, code) && heard.has(Kind::up, code); });
  }

  Heard heard;
};

TYPED_TEST_SUITE_P(KeyTapContract);

TYPED_TEST_P(KeyTapContract, ASwallowedChordIsHeardAndKeptFromTheField) {
  using Kind = keys::KeyEvent::Kind;
  this->openField();
  this->open({{{keys::flag::leftShift, keys::code::k}}, {}, false});
  this->userPresses({keys::code::leftShift}, keys::code::k);
  ASSERT_TRUE(this->heardPress(keys::code::k));
  ASSERT_TRUE(this->waitFor([&] { return this->heard.events().size() >= 4; }));

  // In order: Shift goes down, K goes down and up with Shift held, Shift goes up.
  std::vector<keys::KeyEvent> seen = this->heard.events();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, Kind::flags);
  EXPECT_EQ(seen[0].code, keys::code::leftShift);
  EXPECT_EQ(seen[0].flags & keys::modifierMask, keys::flag::leftShift);
  EXPECT_EQ(seen[1].kind, Kind::down);
  EXPECT_EQ(seen[1].flags & keys::modifierMask, keys::flag::leftShift);
  EXPECT_FALSE(seen[1].repeated);
  EXPECT_EQ(seen[2].kind, Kind::up);
  EXPECT_EQ(seen[3].kind, Kind::flags);
  EXPECT_EQ(seen[3].flags & keys::modifierMask, 0u);
  this->settle();
  EXPECT_EQ(this->fieldText(""), "") << "the swallowed K reached the field";
}

TYPED_TEST_P(KeyTapContract, KeysNotSwallowedReachTheField) {
  this->openField();
  this->open({{}, {keys::code::k}, false});
  this->userPresses({}, keys::code::j);
  if constexpr (!TestFixture::reportsOnlyBoundChords) {
    EXPECT_TRUE(this->heardPress(keys::code::j));
  }
  EXPECT_EQ(this->fieldText("j"), "j");
  this->userPresses({keys::code::leftShift}, keys::code::j);
  EXPECT_EQ(this->fieldText("jJ"), "jJ");
  if constexpr (TestFixture::reportsOnlyBoundChords) {
    EXPECT_TRUE(this->heard.events().empty()) << "a tap of bound chords heard keys it did not bind";
  }
}

TYPED_TEST_P(KeyTapContract, WithEverythingSwallowableNoKeyReachesTheField) {
  this->openField();
  if constexpr (TestFixture::reportsOnlyBoundChords) {
    // Such a desktop cannot hand over every key: it says so, and keys go on.
    auto tap = this->tap().open(this->heard.listener());
    ASSERT_TRUE(tap);
    EXPECT_FALSE(this->tap().listenFor(*tap, {{}, {}, true}));
    this->userPresses({}, keys::code::j);
    EXPECT_EQ(this->fieldText("j"), "j");
    return;
  }
  platform::KeyTap::Handle tap = this->open({{}, {}, true});
  this->userPresses({}, keys::code::j);
  ASSERT_TRUE(this->heardPress(keys::code::j));
  this->settle();
  EXPECT_EQ(this->fieldText(""), "");

  // Once the recording is over the keyboard is the user's again.
  this->heard.swallow({});
  this->tap().listenFor(tap, {});
  this->userPresses({}, keys::code::j);
  EXPECT_EQ(this->fieldText("j"), "j");
}

REGISTER_TYPED_TEST_SUITE_P(KeyTapContract, ASwallowedChordIsHeardAndKeptFromTheField, KeysNotSwallowedReachTheField,
                            WithEverythingSwallowableNoKeyReachesTheField);

}  // namespace contract
