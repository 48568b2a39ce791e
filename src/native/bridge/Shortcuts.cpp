// The keyboard event tap: every key event of the session goes through the
// shortcut engine (or, while a recording runs, to the recorder); the engine's
// actions become events for the host.

#include "core/shortcuts/ShortcutMonitor.h"
#include "native/bridge/Bridge.h"
#include "native/bridge/KeyEventKind.h"

namespace native {

using core::ShortcutEngine;

std::expected<void, Failure> Bridge::listen() {
  watchActivation();
  platform::EventServices& events = desktop_.events;
  auto ensured = core::ShortcutMonitor::ensure(
      tap,
      [&]() -> std::optional<platform::EventTap> {
        auto created = events.createTap(
            [this, alive = std::weak_ptr<int>(lifetime_)](std::uint32_t type, const platform::KeyboardEvent& event) {
              return alive.lock() && handleKeyEvent(type, event);
            });
        if (created) tap = created;
        return created;
      },
      [&](platform::EventTap handle) { return events.tapIsEnabled(handle); },
      [&](platform::EventTap handle) { events.tapEnable(handle, true); });
  if (!ensured) return std::unexpected(Failure::eventTapUnavailable);
  tap = *ensured;
  announceSwallowableKeys();
  return {};
}

// The keys the engine may swallow: the keyed chords' keys and Escape; every
// key while a recording runs.
void Bridge::announceSwallowableKeys() {
  if (!tap) return;
  std::vector<std::int64_t> keys{ShortcutEngine::escape};
  for (const core::KeyChord* chord : {&shortcuts.hold(), &shortcuts.handsfree(), &shortcuts.paste()}) {
    if (chord->keyCode()) keys.push_back(*chord->keyCode());
  }
  desktop_.events.setSwallowableKeys(*tap, keys, recording.has_value());
}

bool Bridge::handleKeyEvent(std::uint32_t type, const platform::KeyboardEvent& event) {
  if (type == platform::kCGEventTapDisabledByTimeout || type == platform::kCGEventTapDisabledByUserInput) {
    finishRecording(Message{{"cancelled", true}});
    shortcuts.reset();
    emit(Message{{"event", "cancel"}, {"reason", "eventTapDisabled"}});
    if (tap) desktop_.events.tapEnable(*tap, true);
    return false;
  }
  if (recording) {
    record(type, event);
    return true;
  }
  ShortcutEngine::Result result =
      shortcuts.update(event.keyCode, event.flags, keyEventKind(type), event.autorepeat, targetID.has_value());
  if (result.action) runShortcutAction(*result.action);
  return result.consumed;
}

// Capture at a shortcut press: the "pressed" event carries the capture's
// result; a failed capture writes the error event instead.
bool Bridge::captureForShortcut() {
  auto captured = capture();
  if (captured) {
    Message pressed = std::move(*captured);
    pressed["event"] = "pressed";
    emit(pressed);
    return true;
  }
  std::string app = "unknown";
  if (auto front = desktop_.workspace.frontmostApplication()) app = front->bundleIdentifier.value_or("unknown");
  emit(Message{{"event", "error"}, {"error", name(captured.error())}, {"app", app}});
  return false;
}

void Bridge::runShortcutAction(ShortcutEngine::Action action) {
  switch (action) {
    case ShortcutEngine::Action::pressed:
      captureForShortcut();
      break;
    case ShortcutEngine::Action::released:
      emit(event("released"));
      break;
    case ShortcutEngine::Action::handsfree:
      if (!targetID && !captureForShortcut()) break;
      emit(event("handsfree"));
      break;
    case ShortcutEngine::Action::cancel:
      clearTarget();
      emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
      break;
    case ShortcutEngine::Action::pasteLast:
      emit(event("pasteLast"));
      break;
  }
}

}  // namespace native
