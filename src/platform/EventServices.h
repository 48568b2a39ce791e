#pragma once
// Keyboard events: the session-wide event tap, synthesised key events, and
// the keyboard permissions. Key codes are the virtual key codes of the ANSI
// layout's key positions; the flags word carries side-specific modifier bits.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Flags word bits.
inline constexpr std::uint64_t kDeviceLeftControl = 0x1;
inline constexpr std::uint64_t kDeviceLeftShift = 0x2;
inline constexpr std::uint64_t kDeviceRightShift = 0x4;
inline constexpr std::uint64_t kDeviceLeftCommand = 0x8;
inline constexpr std::uint64_t kDeviceRightCommand = 0x10;
inline constexpr std::uint64_t kDeviceLeftOption = 0x20;
inline constexpr std::uint64_t kDeviceRightOption = 0x40;
inline constexpr std::uint64_t kDeviceRightControl = 0x2000;
inline constexpr std::uint64_t kCGEventFlagMaskAlphaShift = 0x10000;
inline constexpr std::uint64_t kCGEventFlagMaskShift = 0x20000;
inline constexpr std::uint64_t kCGEventFlagMaskControl = 0x40000;
inline constexpr std::uint64_t kCGEventFlagMaskAlternate = 0x80000;
inline constexpr std::uint64_t kCGEventFlagMaskCommand = 0x100000;
inline constexpr std::uint64_t kCGEventFlagMaskSecondaryFn = 0x800000;

inline constexpr std::int64_t kVK_ANSI_V = 9;
inline constexpr std::int64_t kVK_Return = 36;
inline constexpr std::int64_t kVK_Escape = 53;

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
