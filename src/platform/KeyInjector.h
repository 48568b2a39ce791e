#pragma once
// Keys the session sends to applications as if the user typed them: text,
// the paste chord and Return.

#include <string>

#include "base/Pid.h"
#include "base/keys/Keys.h"

namespace platform {

class KeyInjector {
 public:
  virtual ~KeyInjector() = default;
  // Whether this process may send keys at all.
  virtual bool mayPost() = 0;
  // Each returns false when the keys could not be sent (nothing was).
  // Characters into the frontmost application's focused field, whatever the
  // keyboard layout; at most 20 code units a call.
  virtual bool type(const std::u16string& text) = 0;
  // One press and release of a key with modifiers held (by their
  // side-specific bits; Command is the desktop's shortcut modifier).
  virtual bool press(keys::KeyCode key, keys::Flags modifiers) = 0;
  // The same for one process only: where keys cannot be sent to a process
  // directly, only while it has the focus, and dropped otherwise.
  virtual bool pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) = 0;
};

}  // namespace platform
