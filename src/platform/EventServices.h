#pragma once
// Keyboard events: the session-wide event tap, synthesised key events, and
// the keyboard permissions. Key codes and the flags word are base/keys' own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/keys/Keys.h"
#include "platform/Accessibility.h"

namespace platform {

inline constexpr std::uint32_t kCGEventKeyDown = 10;
inline constexpr std::uint32_t kCGEventKeyUp = 11;
inline constexpr std::uint32_t kCGEventFlagsChanged = 12;
inline constexpr std::uint32_t kCGEventTapDisabledByTimeout = 0xFFFFFFFE;
inline constexpr std::uint32_t kCGEventTapDisabledByUserInput = 0xFFFFFFFF;

inline constexpr int kCGEventSourceStateCombinedSessionState = 0;
inline constexpr int kCGEventSourceStateHIDSystemState = 1;
inline constexpr std::uint32_t kCGHIDEventTap = 0;

// One keyboard event: what the tap delivers, and what is posted.
struct KeyboardEvent {
  std::uint32_t type = kCGEventKeyDown;
  std::int64_t keyCode = 0;
  std::uint64_t flags = 0;
  bool autorepeat = false;
  std::u16string unicode;  // the characters a posted event types
};

struct EventSource {
  int state = kCGEventSourceStateHIDSystemState;
};

struct EventTap {
  std::uint64_t id = 0;
  friend bool operator==(const EventTap&, const EventTap&) = default;
};

class EventServices {
 public:
  virtual ~EventServices() = default;
  virtual bool preflightPostEventAccess() = 0;
  virtual bool preflightListenEventAccess() = 0;

  virtual std::optional<EventSource> createSource(int state) = 0;
  virtual std::optional<KeyboardEvent> createKeyboardEvent(const EventSource& source, std::int64_t keyCode,
                                                           bool keyDown) = 0;
  // To the frontmost application, as if typed.
  virtual void post(std::uint32_t tapLocation, const KeyboardEvent& event) = 0;
  // To one process only.
  virtual void postToPid(Pid pid, const KeyboardEvent& event) = 0;
  // The modifier flags held right now.
  virtual std::uint64_t sourceFlagsState(int state) = 0;

  // The tap delivers every key down, key up and modifier change of the
  // session, in order, and the callback answers true to swallow the event.
  // It is called on a thread of the tap's own, never the main loop, so that
  // no work of the session delays a key: it must answer at once, touching
  // only what it shares safely, and post the rest to the main loop. A key
  // whose answer does not come within a bound is let through, and the tap is
  // disabled. The disable notifications arrive as types kCGEventTapDisabledBy*.
  using TapCallback = std::function<bool(std::uint32_t type, const KeyboardEvent& event)>;
  virtual std::optional<EventTap> createTap(TapCallback callback) = 0;
  virtual bool tapIsEnabled(EventTap tap) = 0;
  virtual void tapEnable(EventTap tap, bool enable) = 0;
  // Which key downs the callback may swallow: these keys (with any
  // modifiers), or, with everything, every key. From any thread, the
  // callback's included. A desktop that can only keep
  // a key from the applications if it claimed the key beforehand (X11) needs
  // to know; where the tap sees every event first, this does nothing.
  virtual void setSwallowableKeys(EventTap tap, const std::vector<std::int64_t>& keyCodes, bool everything) = 0;
};

}  // namespace platform
