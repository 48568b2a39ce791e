// The dispatcher: each method's arguments, the call to the part that does
// the work, and the reply.

#include <malloc.h>


#include "core/logging/Log.h"
#include "core/media/JapaneseReadings.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace {

// Turns each command into calls on the session and writes the reply under the command's id.
// handle() picks the branch by method name, and simple commands are answered there. "insert" and
// "screen" hand over a completion that copies the id, since the reply may be written after the
// command is gone. "configure", "cancel" and "insert" share the captured target, so changing the
// shortcuts or cancelling ends a capture that an insertion could have used.
constexpr std::size_t longText = 64 * 1024;

}  // namespace

void Bridge::handle(const Command& command) {
  const std::string& method = command.method;
  if (method == "configure") return configure(command);
  if (method == "listen") {
    if (!listen()) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
    return emit(successReply(command.id));
  }
  if (method == "recordShortcut") return recordShortcut(command);
  if (method == "cancelShortcutRecording") {
    // The recording is ended with a cancelled result before this command gets its own reply.
    finishRecording(Message{{"cancelled", true}});
    return emit(successReply(command.id));
  }
  if (method == "cancel") {
    clearTarget();
    if (pasteboard) {
      // The clipboard is given back before the session lets go of it. A pending verification holds
      // its own reference and calls restore() again when it finishes.
      pasteboard->restore();
      pasteboard.reset();
    }
    return emit(successReply(command.id));
  }
  if (method == "capture") {
    auto captured = capture();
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
  // Reached when no method matched, so an unknown command is still answered.
  emit(failureReply(command.id, name(Failure::invalidCommand)));
}

void Bridge::configure(const Command& command) {
  // A shortcut absent from the command keeps its current value. With hold at "Fn", a command that
  // carries just "Fn" as hold gives an equal config, and the engine and the captured target are
  // left alone.
  ShortcutConfig wanted{command.holdShortcut.value_or(shortcutConfig.hold),
                        command.handsfreeShortcut.value_or(shortcutConfig.handsfree),
                        command.pasteShortcut.value_or(shortcutConfig.paste),
                        command.escapeCancels.value_or(shortcutConfig.escapeCancels)};
  if (wanted != shortcutConfig) {
    // The engine is built before anything changes: a chord that cannot be used returns here with
    // the old shortcuts, the target and the other settings untouched.
    auto engine = core::ShortcutEngine::make(wanted.hold, wanted.handsfree, wanted.paste, wanted.escapeCancels);
    if (!engine) return emit(failureReply(command.id, core::KeyChord::text(engine.error())));
    // A capture made under the old shortcuts ends here, and the host is told by an event because
    // it did not ask for the cancel.
    if (targetID) {
      clearTarget();
      emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
    }
    shortcuts->replace(std::move(*engine));
    // Moved from last, since the engine was made from these strings.
    shortcutConfig = std::move(wanted);
    announceListening();
  }
  // These three are applied one by one and when present; absent ones keep their value.
  if (command.selectToEdit) selectToEdit = *command.selectToEdit;
  if (command.stopOnCaretMove) stopOnCaretMove = *command.stopOnCaretMove;
  if (command.avoidClipboardHistory) avoidClipboardHistory = *command.avoidClipboardHistory;
  emit(successReply(command.id));
}

void Bridge::insertCommand(const Command& command) {
  if (!command.text || !command.target) return emit(failureReply(command.id, name(Failure::invalidCommand)));

  // The failure context, collected before the insertion starts.
  std::string app = "unknown";
  std::string role;
  std::optional<platform::AXError> roleReadResult;
  std::optional<bool> treeChanged;
  // For a token that is not the current target the context stays at "unknown" with an empty role,
  // so a failure never describes some other field.
  if (targetID && *targetID == *command.target) {
    app = appName(targetPID);
    if (targetDestination) {
      role = core::toUtf8(targetDestination->role);
    } else if (target) {
      if (auto read = this->read<Text>(*target, Attribute::role).value()) role = core::toUtf8(*read);
    }
    // read() gives a decoded value; this separate query keeps the raw error code, which tells a
    // vanished element from other failures.
    if (target) roleReadResult = ax_.copyAttributeValue(*target, Attribute::role).error;
    treeChanged = treeChangedSinceCapture;
  }
  // Captures copies, because the insertion may clear the target before the failure is reported.
  auto fail = [this, id = command.id, app, role, roleReadResult, treeChanged](const Error& error) {
    Message record = insertionFailure(error, app, role);
    Message& detail = record["detail"];
    if (detail.is_object()) {
      if (roleReadResult) {
        detail["targetGone"] = *roleReadResult == platform::kAXErrorInvalidUIElement;
        detail["targetAXError"] = *roleReadResult;
      }
      if (treeChanged) detail["treeChanged"] = *treeChanged;
    }
    Message reply{{"id", id}, {"ok", false}};
    // The record's keys go to the top level of the reply, beside "id" and "ok".
    for (auto& [key, value] : record.items()) reply[key] = value;
    emit(reply);
  };
  auto completion = [this, id = command.id, fail](Result<core::InsertionReceipt> result, const Element& element) {
    if (!result) return fail(result.error());
    Message outcome{{"verification", core::text(*result)}};
    // The insertion point is added when the value was verified and the same element still has the
    // focus. After a pasteDispatched receipt, or if the caret cannot be located, the reply is a
    // success without it.
    if (*result == core::InsertionReceipt::valueVerified) {
      std::optional<Element> now = focused();
      if (now && *now == element) {
        if (auto point = caretPoint(element)) outcome["insertionPoint"] = Message{{"x", point->x}, {"y", point->y}};
      }
    }
    emit(successReply(id, std::move(outcome)));
  };
  // insert() reports a failure either by its return value or through the completion, not both, so
  // one reply is written. `fail` was copied into the completion and is still usable after the
  // move.
  if (auto started = insert(core::fromUtf8(*command.text), *command.target, command.submit.value_or(false),
                            std::move(completion));
      !started) {
    fail(started.error());
  }
}

void Bridge::screenCommand(const Command& command) {
  if (!command.target) return emit(failureReply(command.id, name(Failure::invalidCommand)));
  // The id is copied, since the picture may arrive after this command is gone.
  captureScreen(*command.target, [this, id = command.id](std::optional<Message> result) {
    if (!result) return emit(failureReply(id, name(Failure::screenUnavailable)));
    emit(successReply(id, std::move(*result)));
  });
}

void Bridge::readingsCommand(const Command& command) {
  if (!command.text) return emit(failureReply(command.id, name(Failure::invalidCommand)));
  // A failure is both logged and answered; the reply carries just the failure's name, and the
  // reason goes to the log.
  auto readings = core::JapaneseReadings::readings(*command.text);
  if (!readings) {
    core::logging::once("dictionary", core::logging::Level::warning,
                        "\"readings\" fails with dictionaryUnavailable: " + readings.error().why);
    return emit(failureReply(command.id, name(Failure::dictionaryUnavailable)));
  }
  emit(successReply(command.id, Message{{"readings", std::move(*readings)}}));
  // A long text leaves megabytes of freed words, reply and line in the
  // allocator's hands, which would keep them: they go back to the system.
  if (command.text->size() >= longText) malloc_trim(0);
}

void Bridge::statusCommand(const Command& command) {
  Message result;
  // A tap listens to the whole session only with listen access: where the
  // platform grants it only in part (a Wayland session reached through
  // XWayland) the tap may run, and shortcuts are still not reported available.
  bool inputMonitoring = desktop_.keyTap.mayListen();
  // `tap` is tested before it is dereferenced: without a tap, listening is reported as false.
  result["shortcutListening"] = inputMonitoring && tap && desktop_.keyTap.isEnabled(*tap);
  result["inputMonitoring"] = inputMonitoring;
  result["screen"] = desktop_.permissions.preflightScreenCaptureAccess();
  // Left out when the command sends checkAccessibility as false; without that argument the check
  // is made.
  if (command.checkAccessibility.value_or(true)) result["accessibility"] = desktop_.permissions.isProcessTrusted();
  emit(successReply(command.id, std::move(result)));
}

}  // namespace native
