#include "native/session/shortcuts/ShortcutKeys.h"

#include "native/session/shortcuts/KeyEventKind.h"

namespace native {

using core::ShortcutEngine;

ShortcutKeys::Decision ShortcutKeys::decide(std::uint32_t type, const platform::KeyboardEvent& event) {
  std::lock_guard guard(lock_);
  Decision decision;
  keys::KeyEvent key{keyEventKind(type), event.keyCode, event.flags, event.autorepeat};
  if (recorder_) {
    decision.swallow = true;
    decision.recorded = recorder_->update(key);
    if (decision.recorded) {
      decision.recording = recordingNumber_;
      recorder_.reset();
      engine_.reset();
    }
    return decision;
  }
  bool held = target_.held();
  ShortcutEngine::Result result = engine_.update(key, held);
  decision.swallow = result.consumed;
  decision.action = result.action;
  if (result.action == ShortcutEngine::Action::pressed ||
      (result.action == ShortcutEngine::Action::handsfree && !held)) {
    target_.sent(true);
    decision.changesTarget = true;
  } else if (result.action == ShortcutEngine::Action::cancel) {
    target_.sent(false);
    decision.changesTarget = true;
  }
  return decision;
}

void ShortcutKeys::disabled() {
  std::lock_guard guard(lock_);
  recorder_.reset();
  engine_.reset();
}

void ShortcutKeys::replace(core::ShortcutEngine engine) {
  std::lock_guard guard(lock_);
  engine_ = std::move(engine);
}

void ShortcutKeys::reset() {
  std::lock_guard guard(lock_);
  engine_.reset();
}

std::vector<std::int64_t> ShortcutKeys::swallowableKeys() const {
  std::lock_guard guard(lock_);
  std::vector<std::int64_t> swallowable{keys::code::escape};
  for (const core::KeyChord* chord : {&engine_.hold(), &engine_.handsfree(), &engine_.paste()}) {
    if (chord->keyCode()) swallowable.push_back(*chord->keyCode());
  }
  return swallowable;
}

std::uint64_t ShortcutKeys::startRecording(core::ShortcutRecorder recorder) {
  std::lock_guard guard(lock_);
  recorder_ = recorder;
  engine_.reset();
  return ++recordingNumber_;
}

bool ShortcutKeys::stopRecording(std::uint64_t number) {
  std::lock_guard guard(lock_);
  if (!recorder_ || number != recordingNumber_) return false;
  recorder_.reset();
  engine_.reset();
  return true;
}

void ShortcutKeys::publishTarget(bool held) {
  std::lock_guard guard(lock_);
  target_.published(held);
}

void ShortcutKeys::setTap(platform::EventTap tap) {
  std::lock_guard guard(lock_);
  tap_ = tap;
}

std::optional<platform::EventTap> ShortcutKeys::tap() const {
  std::lock_guard guard(lock_);
  return tap_;
}

void ShortcutKeys::arrived() {
  std::lock_guard guard(lock_);
  target_.arrived();
}

}  // namespace native
