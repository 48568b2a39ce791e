/*
 * Connects the desktop's services to the parts for fields, trees, shortcuts and recording, whose
 * callbacks lead back here, and keeps the current target in step with what the key side knows.
 */
#include "native/bridge/Bridge.h"

namespace native {

Bridge::Bridge(platform::Desktop& desktop, Output& output)
    : desktop_(desktop),
      ax_(desktop.accessibility),
      output_(output),
      fields_(desktop.accessibility, desktop.workspace),
      tree_(desktop.accessibility, desktop.workspace, desktop.loop, fields_,
            [this](const Element& application) { treeSwitchedOn(application); }),
      shortcuts_(desktop.events, desktop.loop,
                 {.action = [this](core::ShortcutEngine::Action action) { runShortcutAction(action); },
                  .recorded = [this](std::uint64_t number, const Message& result) { recording_.recorded(number, result); },
                  .disabled = [this] { tapDisabled(); }}),
      recording_(desktop.events, desktop.loop, output, shortcuts_) {}

// Both steps belong together: with only the first, the key side would still act as if a dictation
// ran.
void Bridge::clearTarget() {
  target.reset();
  shortcuts_.keys().publishTarget(false);
}

// A token from an earlier target gives null, so a late request cannot reach the present one.
CapturedTarget* Bridge::targetNamed(std::string_view token) {
  return target && target->token == token ? &*target : nullptr;
}

void Bridge::cancelTarget() {
  clearTarget();
  emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
}

std::expected<void, Failure> Bridge::listen() {
  tree_.watchActivation();
  return shortcuts_.listen();
}

void Bridge::terminate() {
  // Restoring comes before prepareForExit(), and the reset keeps a second call from restoring
  // again.
  if (pasteboard) {
    pasteboard->restore();
    pasteboard.reset();
  }
  desktop_.pasteboard.prepareForExit();
}

}  // namespace native
