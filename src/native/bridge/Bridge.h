#pragma once
// The session: the one object that holds all state of the command loop, and
// the dispatcher of its commands. Main loop only. Its member functions are
// split by subsystem, one source file each.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/capture/AXRead.h"
#include "core/capture/AccessibilityTreePolicy.h"
#include "core/capture/InsertionDestination.h"
#include "core/capture/InsertionFieldKind.h"
#include "core/clipboard/TemporaryPasteboard.h"
#include "core/insertion/InsertionReceipt.h"
#include "core/parallel/RowBands.h"
#include "core/shortcuts/ShortcutEngine.h"
#include "core/text/Text.h"
#include "native/bridge/CapturedTarget.h"
#include "native/session/Failure.h"
#include "native/session/shortcuts/ShortcutListener.h"
#include "native/session/shortcuts/ShortcutRecording.h"
#include "native/session/fields/AccessibilityTree.h"
#include "native/session/fields/FieldReader.h"
#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "platform/Desktop.h"

namespace native {

using core::Text;
using platform::Attribute;
using platform::AXValue;
using platform::Element;
using platform::Pid;

class Bridge {
 public:
  Bridge(platform::Desktop& desktop, Output& output);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Runs one command until it has written its reply or handed it to a continuation.
  void handle(const Command& command);
  // The orderly end (end of input, SIGTERM): gives back a borrowed clipboard.
  // The caller exits.
  void terminate();

  // ---- session state ------------------------------------------------------
  std::optional<CapturedTarget> target;
  bool canSetText = false;
  bool avoidClipboardHistory = true;
  std::shared_ptr<core::TemporaryPasteboard> pasteboard;
  bool selectToEdit = false;
  bool stopOnCaretMove = false;

  void clearTarget();
  // The target when token names it.
  CapturedTarget* targetNamed(std::string_view token);

  // ---- target capture -----------------------------------------------------
  std::expected<Message, Failure> capture();
  // A setting has switched on the tree of application: the target's tree
  // has changed when that is the target's own.
  void treeSwitchedOn(const Element& application);

  // Screen capture: the completion runs once, on the main loop, with the
  // result record or nothing (every failure is "screenUnavailable").
  using ScreenCompletion = std::function<void(std::optional<Message> result)>;
  void captureScreen(const std::string& token, ScreenCompletion completion);

  // ---- text insertion -----------------------------------------------------
  using InsertCompletion = std::function<void(Result<core::InsertionReceipt> result, const Element& element)>;
  // Fails at once, or returns having called the completion or scheduled the
  // verification that will.
  Result<void> insert(const Text& text, const std::string& token, bool submit, InsertCompletion completion);

  // Typing and submit.
  Result<void> insertChromeText(const Text& text, const std::string& token, const Element& element);
  Result<void> submitVerified(const std::string& token, const std::optional<Text>& expected);

  // Target revalidation.
  Result<std::optional<AXValue>> validateSelection(const CapturedTarget& captured, const Element& element,
                                                   const Element& current, bool followCaret);
  Element adoptRebuiltTarget(CapturedTarget& captured, const Element& current, bool submit);
  bool isChromeQuill(const Element& element, Pid pid);
  std::optional<Text> confirmationValue(const Element& element, Pid pid);
  Result<Text> expectedInsertion(const Text& original, platform::Range range, const Text& text,
                                 const Element& element, Pid pid);

  // The failure record of an insertion: {"error", "detail"}.
  Message insertionFailure(const Error& error, const std::string& app, const std::string& role);

  // Paste dispatch.
  Result<std::shared_ptr<core::TemporaryPasteboard>> beginPaste(const Text& text, const std::string& token,
                                                                const Element& element,
                                                                bool requireMenuAcknowledgement, bool preferKeyboard);
  // A null pasteboard: the text was written or typed directly.
  Result<std::shared_ptr<core::TemporaryPasteboard>> pasteOrWrite(const Text& text, const std::string& token,
                                                                  const Element& element, bool preferKeyboard);
  // How a press of the Paste menu item went: none was found or it failed,
  // the application accepted it, or it did not answer in time.
  enum class MenuPress { none, accepted, unanswered };
  MenuPress pasteUsingMenu(Pid pid);

  // ---- shared helpers -----------------------------------------------------
  void emit(const Message& message) { output_.emit(message); }

  platform::Desktop& desktop() { return desktop_; }

 private:
  // Dispatch of each method.
  void configure(const Command& command);
  void recordShortcut(const Command& command);
  void insertCommand(const Command& command);
  void screenCommand(const Command& command);
  void statusCommand(const Command& command);
  void readingsCommand(const Command& command);
  // The verification of a delivered insertion.
  struct Verification;
  void verify(const std::shared_ptr<Verification>& verification, int left);
  bool proves(const CapturedTarget& captured, const Verification& verification, const std::optional<Text>& observed);
  // Proven unless a check refused.
  void finishVerification(const std::shared_ptr<Verification>& verification, std::optional<Check> refusal);
  Result<void> insertIntoTerminal(const Text& text, const std::string& token, const Element& element,
                                  InsertCompletion completion);
  // Applications are prepared as they activate, and the keys are tapped.
  std::expected<void, Failure> listen();
  // Forgets the target, telling the host so.
  void cancelTarget();
  // The shortcuts' actions as events for the host.
  void runShortcutAction(core::ShortcutEngine::Action action);
  // Capture at a shortcut press: the "pressed" event carries the capture's
  // result; a failed capture writes the error event instead.
  bool captureForShortcut();
  void tapDisabled();
  // The focused element when the captured field still has the focus, in front, for this token.
  std::optional<Element> typingTarget(const std::string& token, const Element& element);
  // Proof by a rebuilt field standing where the captured one stood.
  bool replacementConfirmsPaste(const CapturedTarget& captured, bool submit, const Text& expected,
                                platform::Range range, const Text& text);

  platform::Desktop& desktop_;
  platform::Accessibility& ax_;
  Output& output_;
  FieldReader fields_;
  AccessibilityTree tree_;
  ShortcutListener shortcuts_;
  ShortcutRecording recording_;
  // The threads that encode the strips of a picture at once, started by the first screenshot.
  std::unique_ptr<core::RowBands> pictureBands_;
  // Continuations hold this weakly: a late timer of a gone session does nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace native
