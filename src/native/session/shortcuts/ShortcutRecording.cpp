#include "native/session/shortcuts/ShortcutRecording.h"

namespace native {

namespace {

constexpr double recordingTimeout = 15.0;

}  // namespace

bool ShortcutRecording::start(const std::string& id) {
  core::ShortcutRecorder recorder(keyTap_.heldModifiers());
  std::uint64_t number = listener_.keys().startRecording(recorder);  // the engine starts over too
  if (!listener_.listenForEveryKey(true)) {
    listener_.keys().stopRecording(number);
    listener_.listenForEveryKey(false);
    return false;
  }
  auto timeout = loop_.after(recordingTimeout, [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.lock()) finish(Message{{"cancelled", true}});
  });
  running_ = Running{id, number, std::move(timeout)};
  return true;
}

// A recording that the tap ended (a recorded key, the tap disabled) was
// ended there with the engine reset, at that point in the key stream.
void ShortcutRecording::finish(const Message& result) {
  if (!running_) return;
  running_->timeout->cancel();
  std::string id = std::move(running_->id);
  listener_.keys().stopRecording(running_->number);
  running_.reset();
  listener_.listenForEveryKey(false);
  output_.emit(successReply(id, result));
}

void ShortcutRecording::recorded(std::uint64_t number, const Message& result) {
  if (running_ && running_->number == number) finish(result);
}

}  // namespace native
