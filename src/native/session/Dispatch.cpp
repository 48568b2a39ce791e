// The dispatcher: each method's arguments, the call to the part that does
// the work, and the reply.

#include <malloc.h>

#include "base/log/Log.h"
#include "core/media/JapaneseReadings.h"
#include "native/session/Session.h"

namespace native {

namespace {

// In bytes, so 65536; a text of exactly this size already counts as long.
constexpr std::size_t longText = 64 * 1024;

}  // namespace

// Compares the method name exactly and returns from the first branch that matches. Commands passed
// on to a function of their own, such as configure or status, are answered there, so this function
// must not emit a second reply for them.
void Session::handle(const Command& command) {
  const std::string& method = command.method;
  if (method == "configure") return configure(command);
  if (method == "listen") {
    if (!listen()) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
    return emit(successReply(command.id));
  }
  if (method == "recordShortcut") return recordShortcut(command);
  if (method == "cancelShortcutRecording") {
    // The recording is finished with a cancelled result before this command gets its own reply.
    recording_.finish(Message{{"cancelled", true}});
    return emit(successReply(command.id));
  }
  if (method == "cancel") {
    cancel();
    return emit(successReply(command.id));
  }
  if (method == "capture") {
    auto captured = targets_.capture();
    if (!captured) return emit(failureReply(command.id, name(captured.error())));
    return emit(successReply(command.id, std::move(*captured)));
  }
  if (method == "insert") return insertCommand(command);
  if (method == "screen") return screenCommand(command);
  if (method == "readings") return readingsCommand(command);
  if (method == "status") return statusCommand(command);
  if (method == "accessibilityPermission") {
    return emit(successReply(command.id, Message{{"accessibility", desktop_.permissions.isProcessTrustedWithPrompt()}}));
  }
  if (method == "screenPermission") {
    return emit(successReply(command.id, Message{{"screen", desktop_.permissions.requestScreenCaptureAccess()}}));
  }
  if (method == "loginSettings") {
    desktop_.permissions.openLoginItemsSettings();
    return emit(successReply(command.id));
  }
  // Only a method name that matched nothing above gets this far.
  emit(failureReply(command.id, name(Failure::invalidCommand)));
}

// Applies a partial update: a shortcut key missing from the command keeps its stored value. The
// shortcuts are validated first, so a refused one returns before any setting, including the three
// unrelated switches below, has changed.
void Session::configure(const Command& command) {
  const ShortcutConfig& stored = shortcuts_.config();
  ShortcutConfig wanted{command.holdShortcut.value_or(stored.hold),
                        command.handsfreeShortcut.value_or(stored.handsfree),
                        command.pasteShortcut.value_or(stored.paste),
                        command.escapeCancels.value_or(stored.escapeCancels)};
  // Sending the same shortcuts again skips this block, so the current target is not cancelled and
  // the engine in use stays.
  if (wanted != stored) {
    auto engine = core::ShortcutEngine::make(wanted.hold, wanted.handsfree, wanted.paste, wanted.escapeCancels);
    if (!engine) return emit(failureReply(command.id, core::KeyChord::text(engine.error())));
    // Runs only once the new engine exists, so invalid shortcuts never cost the user the current
    // target.
    if (targets_.current()) cancelTarget();
    // The stored reference may name the live configuration, so do not read it as the old one after
    // this call.
    shortcuts_.use(std::move(*engine), std::move(wanted));
  }
  if (command.selectToEdit) targets_.setSelectToEdit(*command.selectToEdit);
  if (command.stopOnCaretMove) insertion_.setStopOnCaretMove(*command.stopOnCaretMove);
  if (command.avoidClipboardHistory) paste_.setAvoidClipboardHistory(*command.avoidClipboardHistory);
  emit(successReply(command.id));
}

void Session::screenCommand(const Command& command) {
  if (!command.target) return emit(failureReply(command.id, name(Failure::invalidCommand)));
  // The id is copied into the callback because the command is only borrowed and may be gone when
  // the result arrives. The callback also holds this, so the session must still exist when it
  // runs.
  screenshot_.take(*command.target, [this, id = command.id](std::optional<Message> result) {
    if (!result) return emit(failureReply(id, name(Failure::screenUnavailable)));
    emit(successReply(id, std::move(*result)));
  });
}

// A missing text is refused, but an empty one is passed on. The reply goes out before any memory
// is trimmed, and the failure paths return without trimming.
void Session::readingsCommand(const Command& command) {
  if (!command.text) return emit(failureReply(command.id, name(Failure::invalidCommand)));
  auto readings = core::JapaneseReadings::readings(*command.text);
  if (!readings) {
    base::logging::once("dictionary", base::logging::Level::warning,
                        "\"readings\" fails with dictionaryUnavailable: " + readings.error().why);
    return emit(failureReply(command.id, name(Failure::dictionaryUnavailable)));
  }
  emit(successReply(command.id, Message{{"readings", std::move(*readings)}}));
  // A long text leaves megabytes of freed words, reply and line in the
  // allocator's hands, which would keep them: they go back to the system.
  if (command.text->size() >= longText) malloc_trim(0);
}

void Session::statusCommand(const Command& command) {
  Message result;
  // A tap listens to the whole session only with listen access: where the
  // platform grants it only in part (a Wayland session reached through
  // XWayland) the tap may run, and shortcuts are still not reported available.
  bool inputMonitoring = desktop_.keyTap.mayListen();
  // Both conditions must hold: with a running tap but no listen access, shortcutListening is
  // false.
  result["shortcutListening"] = inputMonitoring && shortcuts_.listening();
  result["inputMonitoring"] = inputMonitoring;
  result["screen"] = desktop_.permissions.preflightScreenCaptureAccess();
  // The check runs unless the command explicitly says false; then the accessibility key is left
  // out altogether, not reported as false.
  if (command.checkAccessibility.value_or(true)) result["accessibility"] = desktop_.permissions.isProcessTrusted();
  emit(successReply(command.id, std::move(result)));
}

// Drops the target first, then gives back what the paste side has borrowed, if anything. It sends
// no reply itself; the caller does.
void Session::cancel() {
  targets_.release();
  if (const auto& borrowed = paste_.borrowed()) paste_.giveBack(borrowed);
}

}  // namespace native
