#pragma once
// Sending keys as the session does, for the tests that drive a desktop's key
// injector directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/keys/Keys.h"
#include "platform/KeyInjector.h"

namespace testsupport {

// Chunks of at most 20 code units, never splitting a surrogate pair.
inline void typeText(platform::KeyInjector& injector, const std::u16string& text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + 20);
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    ASSERT_TRUE(injector.type(text.substr(at, end - at)));
    at = end;
  }
}

// One press of a key with modifiers, to the front or to one process.
inline void pressKey(platform::KeyInjector& injector, keys::KeyCode key, keys::Flags flags,
                     std::optional<base::Pid> to = std::nullopt) {
  ASSERT_TRUE(to ? injector.pressFor(*to, key, flags) : injector.press(key, flags));
}

}  // namespace testsupport
