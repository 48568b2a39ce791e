/*
 * Decides under one lock what becomes of each tapped key. While a recorder is set it takes the
 * keys and the engine sees none; otherwise the engine decides, told whether a target is held. A
 * decision that changes the target is noted in target_ at once, ahead of the session, which
 * reports back through publishTarget and arrived. The engine is reset whenever a recording starts
 * or ends, so no half-pressed shortcut carries over.
 */
#include "native/session/shortcuts/ShortcutKeys.h"

namespace native {

using core::ShortcutEngine;

ShortcutKeys::Decision ShortcutKeys::decide(const keys::KeyEvent& key) {
  std::lock_guard guard(lock_);
  Decision decision;
  if (recorder_) {
    // Keys of a recording are swallowed, including the one that ends it, so they do not reach an
    // application.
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
  // Handsfree captures only when no target was held before this key. With one held, the action is
  // passed on but the target stays as it is, and no arrived() is due.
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
  // Only the engine changes: a running recording and the held target stay.
  engine_ = std::move(engine);
}

void ShortcutKeys::reset() {
  std::lock_guard guard(lock_);
  engine_.reset();
}

platform::Listening ShortcutKeys::listening(bool everyKey) const {
  std::lock_guard guard(lock_);
  // Escape only while it would cancel: a tap that cannot let a key it
  // listens for through (a compositor's binding) would keep it from every
  // application the rest of the time.
  platform::Listening wanted{{}, {}, everyKey};
  if (engine_.escapeCancels() && target_.held()) wanted.keys.push_back(keys::code::escape);
  for (const core::KeyChord* chord : {&engine_.hold(), &engine_.handsfree(), &engine_.paste()}) {
    wanted.chords.push_back({chord->allowed(), chord->keyCode()});
  }
  return wanted;
}

std::uint64_t ShortcutKeys::startRecording(core::ShortcutRecorder recorder) {
  std::lock_guard guard(lock_);
  recorder_ = recorder;
  engine_.reset();
  // Numbers start at 1, so the 0 in a Decision names no recording.
  return ++recordingNumber_;
}

bool ShortcutKeys::stopRecording(std::uint64_t number) {
  std::lock_guard guard(lock_);
  // A late stop does no harm to a newer recording: stopping number 1 while 2 runs returns false
  // and leaves 2 going.
  if (!recorder_ || number != recordingNumber_) return false;
  recorder_.reset();
  engine_.reset();
  return true;
}

void ShortcutKeys::publishTarget(bool held) {
  std::lock_guard guard(lock_);
  target_.published(held);
}

void ShortcutKeys::setTap(platform::KeyTap::Handle tap) {
  std::lock_guard guard(lock_);
  tap_ = tap;
}

std::optional<platform::KeyTap::Handle> ShortcutKeys::tap() const {
  std::lock_guard guard(lock_);
  return tap_;
}

void ShortcutKeys::arrived() {
  std::lock_guard guard(lock_);
  target_.arrived();
}

}  // namespace native
