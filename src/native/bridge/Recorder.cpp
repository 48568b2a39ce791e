// A shortcut recording: while it runs every key event goes to the recorder,
// and the "recordShortcut" command is answered once, however it ends.

#include "native/bridge/Bridge.h"
#include "native/bridge/KeyEventKind.h"

namespace native {

namespace {

constexpr double recordingTimeout = 15.0;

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

void Bridge::recordShortcut(const Command& command) {
  if (!listen()) return emit(failureReply(command.id, name(Failure::eventTapUnavailable)));
  finishRecording(Message{{"cancelled", true}});
  if (targetID) {
    clearTarget();
    emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
  }
  shortcuts.reset();
  auto timeout = desktop_.loop.after(recordingTimeout, [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.lock()) finishRecording(Message{{"cancelled", true}});
  });
  core::ShortcutRecorder recorder(desktop_.events.sourceFlagsState(platform::kCGEventSourceStateCombinedSessionState));
  recording = Recording{command.id, recorder, std::move(timeout)};
  announceSwallowableKeys();
}

void Bridge::record(std::uint32_t type, const platform::KeyboardEvent& event) {
  auto outcome = recording->recorder.update(event.keyCode, event.flags, keyEventKind(type), event.autorepeat);
  if (outcome) finishRecording(std::visit(OutcomeResult{}, *outcome));
}

void Bridge::finishRecording(const Message& result) {
  if (!recording) return;
  recording->timeout->cancel();
  std::string id = std::move(recording->id);
  recording.reset();
  shortcuts.reset();
  announceSwallowableKeys();
  emit(successReply(id, result));
}

}  // namespace native
