#pragma once
// Posting keys as the session does, for the tests that drive a desktop's key
// injector directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/keys/Keys.h"
#include "platform/EventServices.h"

namespace testsupport {

// Key presses carrying at most 20 code units each, never splitting a
// surrogate pair.
inline void typeText(platform::EventServices& events, const std::u16string& text) {
  auto source = events.createSource(platform::kCGEventSourceStateHIDSystemState);
  ASSERT_TRUE(source);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + 20);
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    auto down = events.createKeyboardEvent(*source, 0, true);
    auto up = events.createKeyboardEvent(*source, 0, false);
    ASSERT_TRUE(down && up);
    down->unicode = up->unicode = text.substr(at, end - at);
    events.post(platform::kCGHIDEventTap, *down);
    events.post(platform::kCGHIDEventTap, *up);
    at = end;
  }
}

// One key down and its key up with these flags, to the front or to one process.
inline void pressKey(platform::EventServices& events, keys::KeyCode key, keys::Flags flags,
                     std::optional<platform::Pid> to = std::nullopt) {
  auto source = events.createSource(platform::kCGEventSourceStateHIDSystemState);
  ASSERT_TRUE(source);
  for (bool down : {true, false}) {
    auto event = events.createKeyboardEvent(*source, key, down);
    ASSERT_TRUE(event);
    event->flags = flags;
    if (to)
      events.postToPid(*to, *event);
    else
      events.post(platform::kCGHIDEventTap, *event);
  }
}

}  // namespace testsupport
