// The shortcuts' side of the session: a recording answered by
// "recordShortcut", and the engine's actions as events for the host.

#include "native/session/Session.h"

namespace native {

using core::ShortcutEngine;

void Session::recordShortcut(const Command& command) {
  if (!listen()) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
  recording_.finish(Message{{"cancelled", true}});
  // A tap that hears only the chords it binds cannot record.
  if (!recording_.start(command.id)) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
  if (targets_.current()) cancelTarget();
}

void Session::tapLost() {
  recording_.finish(Message{{"cancelled", true}});
  emit(Message{{"event", "cancel"}, {"reason", "eventTapDisabled"}});
}

bool Session::captureForShortcut() {
  auto captured = targets_.capture();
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

void Session::runShortcutAction(ShortcutEngine::Action action) {
  switch (action) {
    case ShortcutEngine::Action::pressed:
      captureForShortcut();
      break;
    case ShortcutEngine::Action::released:
      emit(event("released"));
      break;
    case ShortcutEngine::Action::handsfree:
      if (!targets_.current() && !captureForShortcut()) break;
      emit(event("handsfree"));
      break;
    case ShortcutEngine::Action::cancel:
      cancelTarget();
      break;
    case ShortcutEngine::Action::pasteLast:
      emit(event("pasteLast"));
      break;
  }
}

}  // namespace native
