// The keyboard event tap: every key event of the session goes through the
// shortcut engine (or, while a recording runs, to the recorder), decided on
// the tap's own thread; the engine's actions then become events for the host
// on the main loop, in order.

#include "core/shortcuts/ShortcutMonitor.h"
#include "native/bridge/Bridge.h"

namespace native {

using core::ShortcutEngine;

std::expected<void, Failure> Bridge::listen() {
  watchActivation();
  platform::KeyTap& keyTap = desktop_.keyTap;
  auto ensured = core::ShortcutMonitor::ensure(
      tap,
      [&]() -> std::optional<platform::KeyTap::Handle> {
        std::weak_ptr<int> alive = lifetime_;
        auto opened = keyTap.open({[this, alive](const keys::KeyEvent& event) {
                                     return alive.lock() && handleKeyEvent(event);
                                   },
                                   [this, alive](platform::KeyTap::Loss) {
                                     if (alive.lock()) tapLost();
                                   }});
        if (opened) {
          tap = opened;
          shortcuts->setTap(*opened);
        }
        return opened;
      },
      [&](platform::KeyTap::Handle handle) { return keyTap.isEnabled(handle); },
      [&](platform::KeyTap::Handle handle) { keyTap.enable(handle); });
  if (!ensured) return std::unexpected(Failure::eventTapUnavailable);
  tap = *ensured;
  announceListening();
  return {};
}

// Every key while a recording runs.
void Bridge::announceListening() {
  if (!tap) return;
  desktop_.keyTap.listenFor(*tap, shortcuts->listening(recording.has_value()));
}

namespace {

struct OutcomeResult {
  Message operator()(const core::ShortcutRecorder::Recorded& recorded) const {
    return Message{{"shortcut", recorded.shortcut}};
  }
  Message operator()(const core::ShortcutRecorder::Rejected& rejected) const {
    return Message{{"rejected", core::ShortcutRecorder::text(rejected.rejection)}};
  }
  Message operator()(const core::ShortcutRecorder::Cancelled&) const { return Message{{"cancelled", true}}; }
};

}  // namespace

// On the tap's thread, as handleKeyEvent: the engine starts over there, the
// session hears of it on the main loop.
void Bridge::tapLost() {
  shortcuts->disabled();
  desktop_.loop.post([this, alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.lock()) return;
    finishRecording(Message{{"cancelled", true}});
    emit(Message{{"event", "cancel"}, {"reason", "eventTapDisabled"}});
    if (tap) desktop_.keyTap.enable(*tap);
  });
}

// On the tap's thread: only shortcuts (under its own lock) and what is
// posted to the main loop are touched here; the session's state waits for
// the main loop.
bool Bridge::handleKeyEvent(const keys::KeyEvent& event) {
  std::weak_ptr<int> alive = lifetime_;
  ShortcutKeys::Decision decision = shortcuts->decide(event);
  if (decision.recorded) {
    // The keyboard is let go at once, not once the main loop gets to it: a
    // key pressed meanwhile must reach its application.
    if (auto handle = shortcuts->tap()) desktop_.keyTap.listenFor(*handle, shortcuts->listening(false));
    Message result = std::visit(OutcomeResult{}, *decision.recorded);
    desktop_.loop.post([this, alive, number = decision.recording, result = std::move(result)] {
      if (alive.lock() && recording && recording->number == number) finishRecording(result);
    });
  }
  if (decision.action) {
    desktop_.loop.post([this, alive, action = *decision.action, changesTarget = decision.changesTarget] {
      if (!alive.lock()) return;
      runShortcutAction(action);
      if (changesTarget) shortcuts->arrived();
    });
  }
  return decision.swallow;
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
  if (auto front = desktop_.workspace.frontmostApplication()) app = front->traits.identifier.value_or("unknown");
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
