#include "platform/sim/SimEvents.h"

#include <algorithm>

#include "platform/sim/SimDesktop.h"

namespace sim {

std::optional<platform::EventSource> SimEvents::createSource(int state) {
  if (sourcesFail) return std::nullopt;
  return platform::EventSource{state};
}

std::optional<platform::KeyboardEvent> SimEvents::createKeyboardEvent(const platform::EventSource&,
                                                                      std::int64_t keyCode, bool keyDown) {
  if (eventsFail) return std::nullopt;
  platform::KeyboardEvent event;
  event.type = keyDown ? platform::kCGEventKeyDown : platform::kCGEventKeyUp;
  event.keyCode = keyCode;
  return event;
}

void SimEvents::post(std::uint32_t, const platform::KeyboardEvent& event) {
  posted.push_back({std::nullopt, event});
  deliver(desktop_.workspace.frontmost(), event);
}

void SimEvents::postToPid(platform::Pid pid, const platform::KeyboardEvent& event) {
  posted.push_back({pid, event});
  deliver(pid, event);
}

// A field reacts to key downs: characters carried by the event are typed,
// Command+V pastes, Return is pressed (Shift+Return breaks the line).
void SimEvents::deliver(std::optional<platform::Pid> pid, const platform::KeyboardEvent& event) {
  if (!pid || event.type != platform::kCGEventKeyDown) return;
  SimApplication* app = desktop_.application(*pid);
  SimTextField* field = app == nullptr ? nullptr : app->focusedField();
  if (field == nullptr) return;
  bool command = (event.flags & keys::flag::anyCommand) != 0;
  bool shift = (event.flags & keys::flag::anyShift) != 0;
  if (event.keyCode == keys::code::v && command) {
    field->paste([this, reader = *pid] { return desktop_.pasteboard.stringFor(reader); });
  } else if (event.keyCode == keys::code::returnKey) {
    field->pressReturn(shift);
  } else if (!event.unicode.empty()) {
    field->type(event.unicode);
  }
}

std::optional<platform::EventTap> SimEvents::createTap(TapCallback callback) {
  if (tapsFail) return std::nullopt;
  tap_ = std::move(callback);
  tapEnabled_ = !tapsStayDisabled;
  ++tapsCreated;
  return platform::EventTap{static_cast<std::uint64_t>(tapsCreated)};
}

bool SimEvents::tapIsEnabled(platform::EventTap) { return tap_ && tapEnabled_; }

void SimEvents::tapEnable(platform::EventTap, bool enable) { tapEnabled_ = enable && !tapsStayDisabled; }

void SimEvents::setSwallowableKeys(platform::EventTap, const std::vector<std::int64_t>& keyCodes,
                                   bool everything) {
  swallowableKeys = keyCodes;
  swallowsEverything = everything;
}

namespace {

// What a key types when it reaches a field: the character of a letter or
// digit key, unless a shortcut modifier is down.
std::u16string typedBy(std::int64_t keyCode, std::uint64_t flags) {
  if (flags & (keys::command.both() | keys::control.both() | keys::option.both())) return {};
  auto named = std::ranges::find(keys::namedKeys, keyCode, &keys::NamedKey::code);
  if (named == keys::namedKeys.end() || named->name.size() != 1) return {};
  char16_t character = static_cast<char16_t>(named->name[0]);
  if (character >= u'A' && character <= u'Z' && !(flags & keys::shift.both())) character += u'a' - u'A';
  return std::u16string(1, character);
}

}  // namespace

// A key the tap lets through reaches the frontmost application, as the
// user's keys do; without a tap, or with the tap disabled, it does too.
bool SimEvents::feed(std::uint32_t type, std::int64_t keyCode, std::uint64_t flags, bool autorepeat) {
  platform::KeyboardEvent event;
  event.type = type;
  event.keyCode = keyCode;
  event.flags = flags;
  event.autorepeat = autorepeat;
  bool swallowed = tap_ && tapEnabled_ && tap_(type, event);
  if (!swallowed && type == platform::kCGEventKeyDown) {
    event.unicode = typedBy(keyCode, flags);
    deliver(desktop_.workspace.frontmost(), event);
  }
  return swallowed;
}

void SimEvents::disableTap(bool byUserInput) {
  if (!tap_) return;
  tapEnabled_ = false;
  std::uint32_t type = byUserInput ? platform::kCGEventTapDisabledByUserInput : platform::kCGEventTapDisabledByTimeout;
  tap_(type, platform::KeyboardEvent{type, 0, 0, false, {}});
}

}  // namespace sim
