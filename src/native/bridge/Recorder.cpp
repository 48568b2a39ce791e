// A shortcut recording: while it runs every key event goes to the recorder,
// and the "recordShortcut" command is answered once, however it ends.

#include "native/bridge/Bridge.h"

namespace native {

namespace {

constexpr double recordingTimeout = 15.0;

}  // namespace

void Bridge::recordShortcut(const Command& command) {
  if (!listen()) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
  finishRecording(Message{{"cancelled", true}});
  if (targetID) {
    clearTarget();
    emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
  }
  auto timeout = desktop_.loop.after(recordingTimeout, [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.lock()) finishRecording(Message{{"cancelled", true}});
  });
  core::ShortcutRecorder recorder(desktop_.keyTap.heldModifiers());
  std::uint64_t number = shortcuts->startRecording(recorder);  // the engine starts over too
  recording = Recording{command.id, number, std::move(timeout)};
  announceListening();
}

// A recording that the tap ended (a recorded key, the tap disabled) was
// ended there with the engine reset, at that point in the key stream.
void Bridge::finishRecording(const Message& result) {
  if (!recording) return;
  recording->timeout->cancel();
  std::string id = std::move(recording->id);
  shortcuts->stopRecording(recording->number);
  recording.reset();
  announceListening();
  emit(successReply(id, result));
}

}  // namespace native
