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
#include "core/shortcuts/ShortcutRecorder.h"
#include "core/text/Text.h"
#include "native/bridge/Failure.h"
#include "native/bridge/ShortcutKeys.h"
#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "platform/Desktop.h"

namespace native {

using core::Text;
using platform::Attribute;
using platform::AXValue;
using platform::Element;
using platform::Pid;

struct ShortcutConfig {
  std::string hold = "Fn";
  std::string handsfree = "Fn+Space";
  std::string paste = "Command+Control+V";
  bool escapeCancels = true;
  friend bool operator==(const ShortcutConfig&, const ShortcutConfig&) = default;
};

// A "recordShortcut" waiting for its reply; its recorder is with the keys.
struct Recording {
  std::string id;
  std::uint64_t number;  // in ShortcutKeys
  std::shared_ptr<platform::Cancellable> timeout;
};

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
  std::optional<Element> target;
  Pid targetPID = 0;
  std::optional<std::string> targetID;
  std::optional<AXValue> targetRange;
  std::optional<Text> targetValue;
  std::optional<std::uint32_t> targetWindowID;
  std::optional<Element> targetWindow;
  std::optional<core::InsertionDestination> targetDestination;
  bool targetIsTerminal = false;
  std::optional<core::InsertionFieldKind> targetKind;
  std::optional<Text> targetKnownValue;
  bool targetReplaced = false;
  bool treeChangedSinceCapture = false;
  bool canSetText = false;
  bool avoidClipboardHistory = true;
  std::shared_ptr<core::TemporaryPasteboard> pasteboard;
  std::optional<platform::KeyTap::Handle> tap;
  // The engine and the recorder, with the tap's thread.
  std::shared_ptr<ShortcutKeys> shortcuts;
  ShortcutConfig shortcutConfig;
  bool selectToEdit = false;
  bool stopOnCaretMove = false;
  std::optional<Recording> recording;
  std::set<std::string, std::less<>> appsNeedingTree;
  std::shared_ptr<void> activation;

  void clearTarget();

  // ---- target capture -----------------------------------------------------
  std::expected<Message, Failure> capture();
  std::optional<core::InsertionDestination> destination(const Element& element);
  std::optional<platform::Range> selectionRange(const AXValue& value);
  std::optional<platform::Point> caretPoint(const Element& element);

  // Accessibility tree enablement.
  void prepareTree(Pid pid);
  std::optional<Element> focusedInput();
  void watchActivation();

  // Field readers.
  std::optional<Element> focused();
  template <class T>
  core::AXRead<T> read(const Element& element, Attribute attribute);
  core::AXRead<bool> settable(const Element& element, Attribute attribute);
  // The element's CSS classes; none when they cannot be read.
  std::vector<Text> classList(const Element& element);
  std::optional<Text> fieldValue(const Element& element);
  std::optional<Text> knownFieldValue(const Element& element);

  // Window matching.
  std::optional<std::uint32_t> matchingWindow(const Element& element, Pid pid);
  std::optional<Element> elementWindow(const Element& element);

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
  Result<void> insertChromeText(const Text& text, const std::string& token, const Element& target);
  Result<void> submitVerified(const std::string& token, const std::optional<Text>& expected);

  // Target revalidation.
  Result<std::optional<AXValue>> validateSelection(const Element& target, const Element& current, bool followCaret);
  Element adoptRebuiltTarget(const Element& target, const Element& current, bool submit);
  bool isChromeQuill(const Element& element);
  std::optional<Text> confirmationValue(const Element& element);
  Result<Text> expectedInsertion(const Text& original, platform::Range range, const Text& text,
                                 const Element& element);

  // The failure record of an insertion: {"error", "detail"}.
  Message insertionFailure(const Error& error, const std::string& app, const std::string& role);

  // Paste dispatch.
  Result<std::shared_ptr<core::TemporaryPasteboard>> beginPaste(const Text& text, const std::string& token,
                                                                const Element& target,
                                                                bool requireMenuAcknowledgement, bool preferKeyboard);
  // A null pasteboard: the text was written or typed directly.
  Result<std::shared_ptr<core::TemporaryPasteboard>> pasteOrWrite(const Text& text, const std::string& token,
                                                                  const Element& target, bool preferKeyboard);
  // How a press of the Paste menu item went: none was found or it failed,
  // the application accepted it, or it did not answer in time.
  enum class MenuPress { none, accepted, unanswered };
  MenuPress pasteUsingMenu();

  // ---- global shortcuts ---------------------------------------------------
  std::expected<void, Failure> listen();
  void finishRecording(const Message& result);

  // ---- shared helpers -----------------------------------------------------
  void emit(const Message& message) { output_.emit(message); }
  // What the rules know of the running application pid; nothing when it is not running.
  platform::ApplicationTraits traits(Pid pid);
  // Its identifier, or "unknown".
  std::string appName(Pid pid);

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
  bool proves(const Verification& verification, const std::optional<Text>& observed);
  // Proven unless a check refused.
  void finishVerification(const std::shared_ptr<Verification>& verification, std::optional<Check> refusal);
  Result<void> insertIntoTerminal(const Text& text, const std::string& token, const Element& element,
                                  InsertCompletion completion);
  // Shortcuts: on the tap's thread, the decision for one event (true: swallow
  // it), whose consequences are posted to the main loop; there, the
  // engine's actions as events for the host.
  bool handleKeyEvent(const keys::KeyEvent& event);
  void tapLost();
  void runShortcutAction(core::ShortcutEngine::Action action);
  bool captureForShortcut();
  void announceListening();
  // The focused element when the captured field still has the focus, in front, for this token.
  std::optional<Element> typingTarget(const std::string& token, const Element& target);
  // Proof by a rebuilt field standing where the captured one stood.
  bool replacementConfirmsPaste(bool submit, const Text& expected, platform::Range range, const Text& text);
  // Sets each setting on the application; marks the target's tree as changed.
  void applyTreeSettings(const Element& application, const std::vector<core::AccessibilityTreePolicy::Setting>& settings);

  platform::Desktop& desktop_;
  platform::Accessibility& ax_;
  Output& output_;
  // The threads that encode the strips of a picture at once, started by the first screenshot.
  std::unique_ptr<core::RowBands> pictureBands_;
  // Continuations hold this weakly: a late timer of a gone session does nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace native
