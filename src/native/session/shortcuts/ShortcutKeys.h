#pragma once
// What the event tap decides each key with, shared by the tap's own thread
// (decide, disabled) and the main loop (the rest): the shortcut engine, the
// recorder of a running recording, and the target as the keyboard sees it.
// One lock, held only for a few operations on plain values, so a key never
// waits for the main loop: the session hears of the engine's actions
// afterwards, in order.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "base/keys/KeyEvent.h"
#include "core/shortcuts/HeldTarget.h"
#include "core/shortcuts/ShortcutEngine.h"
#include "core/shortcuts/ShortcutRecorder.h"
#include "platform/KeyTap.h"

namespace native {

class ShortcutKeys {
 public:
  explicit ShortcutKeys(core::ShortcutEngine engine) : engine_(std::move(engine)) {}

  struct Decision {
    bool swallow = false;
    std::optional<core::ShortcutEngine::Action> action;  // for the session to carry out
    bool changesTarget = false;                          // it captures or forgets: arrived() once it ran
    std::optional<core::ShortcutRecorder::Outcome> recorded;  // the recording ended with this
    std::uint64_t recording = 0;                               // the number of that recording
  };

  // ---- the tap's thread ---------------------------------------------------
  Decision decide(const keys::KeyEvent& event);
  // The tap was disabled: a running recording ends here, the engine starts over.
  void disabled();

  // ---- the main loop ------------------------------------------------------
  void replace(core::ShortcutEngine engine);
  void reset();
  // What the tap must listen for: the three chords, Escape while it cancels
  // (a target is held, as the keyboard sees it), and with everyKey the whole
  // keyboard (a recording).
  platform::Listening listening(bool everyKey) const;
  // Every key goes to recorder from now on, until the recording ends; its number.
  std::uint64_t startRecording(core::ShortcutRecorder recorder);
  // Ends recording number here, with the engine reset; false when it had ended already.
  bool stopRecording(std::uint64_t number);
  void publishTarget(bool held);
  // The session has carried out an action whose decision changesTarget.
  void arrived();
  // The tap, for its own thread to tell it when a recording has ended.
  void setTap(platform::KeyTap::Handle tap);
  std::optional<platform::KeyTap::Handle> tap() const;

 private:
  mutable std::mutex lock_;
  core::ShortcutEngine engine_;
  std::optional<core::ShortcutRecorder> recorder_;
  std::uint64_t recordingNumber_ = 0;
  core::HeldTarget target_;
  std::optional<platform::KeyTap::Handle> tap_;
};

}  // namespace native
