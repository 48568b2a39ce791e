#pragma once
// The session: the dispatcher of the host's commands and of the shortcuts'
// actions, and the owner of the parts that do the work, from the first
// command to the orderly end. Main loop only.

#include <expected>

#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "native/session/Failure.h"
#include "native/session/capture/TargetCapture.h"
#include "native/session/fields/AccessibilityTree.h"
#include "native/session/fields/FieldReader.h"
#include "native/session/insertion/Insertion.h"
#include "native/session/insertion/Revalidation.h"
#include "native/session/insertion/Typing.h"
#include "native/session/paste/Paste.h"
#include "native/session/screen/Screenshot.h"
#include "native/session/shortcuts/ShortcutListener.h"
#include "native/session/shortcuts/ShortcutRecording.h"
#include "platform/Desktop.h"

namespace native {

class Session {
 public:
  Session(platform::Desktop& desktop, Output& output);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command until it has written its reply or handed it to a continuation.
  void handle(const Command& command);
  // The orderly end (end of input, SIGTERM): gives back a borrowed clipboard.
  // The caller exits.
  void terminate();

  // The parts that hold what the session knows.
  TargetCapture& targets() { return targets_; }
  const TargetCapture& targets() const { return targets_; }
  const Paste& paste() const { return paste_; }

 private:
  // Dispatch of each method.
  void configure(const Command& command);
  void recordShortcut(const Command& command);
  void insertCommand(const Command& command);
  void screenCommand(const Command& command);
  void statusCommand(const Command& command);
  void readingsCommand(const Command& command);
  void cancel();
  // Applications are prepared as they activate, and the keys are tapped.
  std::expected<void, Failure> listen();
  // Forgets the target, telling the host so.
  void cancelTarget();

  // The shortcuts' actions as events for the host.
  void runShortcutAction(core::ShortcutEngine::Action action);
  // Capture at a shortcut press: the "pressed" event carries the capture's
  // result; a failed capture writes the error event instead.
  bool captureForShortcut();
  // The tap was lost: a running recording ends, and the host hears of it.
  void tapLost();

  void emit(const Message& message) { output_.emit(message); }

  platform::Desktop& desktop_;
  Output& output_;
  FieldReader fields_;
  AccessibilityTree tree_;
  TargetCapture targets_;
  Revalidation revalidation_;
  Typing typing_;
  Paste paste_;
  Insertion insertion_;
  ShortcutListener shortcuts_;
  ShortcutRecording recording_;
  Screenshot screenshot_;
};

}  // namespace native
