#pragma once
// What the session expects of the window list, whichever desktop gives it:
// the windows on screen, front to back, each with its number, its owner,
// its kind and its frame where the user sees it.
//
// A fixture type gives the service and acts as the user and the window
// manager do:
//   platform::WindowServer& server();
//   Shown open(base::Rect content, bool keptAbove);  // a window of this process's
//   void raise(const Shown&);      // the user brings it to the front
//   void minimise(const Shown&);
//   void close(const Shown&);
//   bool waitFor(const std::function<bool()>&);  // until it holds, within a few seconds
// where Shown has number() and pid().
//
// A tiling window manager places a window where its layout has room, not
// where it was asked to go. Its fixture declares so and tells where the
// window's content went, as the desktop shows it:
//   static constexpr bool placesWindowsItself = true;
//   base::Rect content(const Shown&);
// and the frame is held to that place; the test says so in its output.
//
// A window manager that keeps no window above the others (sway: its
// floating layer holds ordinary windows, dialogs and windows the user
// floated) declares so; a window opened kept above is then one of those,
// and held to be listed as an application window:
//   static constexpr bool keepsNoWindowAbove = true;

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/WindowServer.h"

namespace contract {

template <class Fixture>
constexpr bool placesWindowsItself = requires { requires Fixture::placesWindowsItself; };
template <class Fixture>
constexpr bool keepsNoWindowAbove = requires { requires Fixture::keepsNoWindowAbove; };

template <class Fixture>
class WindowListContract : public testing::Test {
 protected:
  std::optional<platform::WindowInfo> listed(std::uint32_t number) {
    auto windows = fixture.server().onScreenWindows();
    if (!windows) return std::nullopt;
    auto found = std::ranges::find(*windows, number, &platform::WindowInfo::number);
    if (found == windows->end()) return std::nullopt;
    return *found;
  }
  // Where the numbers stand in the list, front first; the ones not listed left out.
  std::vector<std::uint32_t> order(std::vector<std::uint32_t> numbers) {
    std::vector<std::uint32_t> out;
    for (const auto& window : fixture.server().onScreenWindows().value_or(std::vector<platform::WindowInfo>{}))
      if (std::ranges::find(numbers, window.number) != numbers.end()) out.push_back(window.number);
    return out;
  }

  Fixture fixture;
};

TYPED_TEST_SUITE_P(WindowListContract);

// The frame holds the content and at most the window manager's decorations around it.
TYPED_TEST_P(WindowListContract, AWindowIsListedWithItsOwnerKindAndFrame) {
  base::Rect content{{200, 150}, {320, 240}};
  auto shown = this->fixture.open(content, false);
  std::optional<platform::WindowInfo> window;
  ASSERT_TRUE(this->fixture.waitFor([&] { return (window = this->listed(shown.number())).has_value(); }));
  if constexpr (placesWindowsItself<TypeParam>) {
    this->RecordProperty("placement", "the window manager's own");
    std::cout << "[ declared ] the window manager places windows itself: the frame is held to where it put this one\n";
    content = this->fixture.content(shown);
  }
  EXPECT_EQ(window->pid, shown.pid());
  EXPECT_EQ(window->kind, platform::WindowKind::application);
  const base::Rect& frame = window->frame;
  EXPECT_LE(frame.origin.x, content.origin.x);
  EXPECT_LE(frame.origin.y, content.origin.y);
  EXPECT_GE(frame.origin.x + frame.size.width, content.origin.x + content.size.width);
  EXPECT_GE(frame.origin.y + frame.size.height, content.origin.y + content.size.height);
  EXPECT_LE(frame.size.width, content.size.width + 100);
  EXPECT_LE(frame.size.height, content.size.height + 100);
}

TYPED_TEST_P(WindowListContract, TheListRunsFrontToBack) {
  auto back = this->fixture.open({{100, 100}, {200, 150}}, false);
  auto front = this->fixture.open({{150, 150}, {200, 150}}, false);
  std::vector<std::uint32_t> both{back.number(), front.number()};
  this->fixture.raise(front);
  EXPECT_TRUE(this->fixture.waitFor([&] { return this->order(both) == std::vector{front.number(), back.number()}; }));
  this->fixture.raise(back);
  EXPECT_TRUE(this->fixture.waitFor([&] { return this->order(both) == std::vector{back.number(), front.number()}; }));
}

TYPED_TEST_P(WindowListContract, AWindowKeptAboveTheOthersFloats) {
  auto above = this->fixture.open({{300, 200}, {200, 100}}, true);
  platform::WindowKind expected = platform::WindowKind::floating;
  if constexpr (keepsNoWindowAbove<TypeParam>) {
    this->RecordProperty("kept above", "none: the window manager keeps no window above the others");
    std::cout << "[ declared ] the window manager keeps no window above the others: one it floats is an "
                 "application window\n";
    expected = platform::WindowKind::application;
  }
  std::optional<platform::WindowInfo> window;
  // The window manager settles a new window's state after it maps it.
  EXPECT_TRUE(this->fixture.waitFor([&] {
    window = this->listed(above.number());
    return window && window->kind == expected;
  })) << (window ? "listed, but not of the kind expected" : "never listed");
}

TYPED_TEST_P(WindowListContract, MinimisedAndClosedWindowsAreNotOnScreen) {
  auto minimised = this->fixture.open({{100, 300}, {200, 100}}, false);
  auto closed = this->fixture.open({{400, 300}, {200, 100}}, false);
  auto stays = this->fixture.open({{700, 300}, {200, 100}}, false);
  ASSERT_TRUE(this->fixture.waitFor([&] { return this->order({minimised.number(), closed.number()}).size() == 2; }));
  this->fixture.minimise(minimised);
  this->fixture.close(closed);
  EXPECT_TRUE(this->fixture.waitFor(
      [&] { return this->order({minimised.number(), closed.number(), stays.number()}) == std::vector{stays.number()}; }));
}

REGISTER_TYPED_TEST_SUITE_P(WindowListContract, AWindowIsListedWithItsOwnerKindAndFrame, TheListRunsFrontToBack,
                            AWindowKeptAboveTheOthersFloats, MinimisedAndClosedWindowsAreNotOnScreen);

}  // namespace contract
