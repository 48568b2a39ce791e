// Inserting text into the captured field: prove synchronously that it is
// still the focused, unchanged field; deliver the text; then read the field
// back on timers until it proves the insertion or the time is up.

#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "native/bridge/Bridge.h"
#include "native/session/fields/Applications.h"

namespace native {

namespace Proof = core::InsertionProof;
using core::InsertionReceipt;

namespace {

// Delivers text into the captured field and reports the outcome once through the completion or the
// return value. insert() compares the live focus, selection and value with the capture, works out
// the expected value, and then pastes, writes or types. verify() reads the field back on main loop
// timers until proves() accepts it or the checks run out, and finishVerification() returns the
// clipboard, submits if asked and completes. Terminals take a separate path with a single timer
// and no reading back. The token ties these steps together: if the target is released meanwhile,
// the pending step ends as a refusal.
constexpr double firstCheckDelay = 0.1;
constexpr double laterCheckDelay = 0.05;
// With the first check at 0.1 s and 20 more 0.05 s apart, the last comes after about 1.1 s, plus
// the time the reads take.
constexpr int laterChecks = 20;
constexpr double terminalAcknowledgement = 0.2;

std::unexpected<Error> refuse(Failure failure, Check check) {
  return std::unexpected(Error(insertionError(failure, check)));
}

}  // namespace

// Everything a pending verification carries from delivery to its outcome.
struct Bridge::Verification {
  // Looked up again at each check, because the target can be released or replaced between timers.
  std::string token;
  Pid pid = 0;
  Element element;
  // The whole field value after the insertion, not just the inserted text.
  Text expected;
  bool submit = false;
  Text original;
  Text text;
  platform::Range range;
  // Null when the text was typed or written directly; there is then no clipboard to give back.
  std::shared_ptr<core::TemporaryPasteboard> pasteboard;
  InsertCompletion completion;
  // In seconds on the loop's clock, for the waiting time in a failure report.
  double start = 0;
};

Result<void> Bridge::insert(const Text& text, const std::string& token, bool submit, InsertCompletion completion) {
  CapturedTarget* captured = targetNamed(token);
  if (!captured) return refuse(Failure::targetChanged, Check::focus);
  std::optional<Element> current = fields_.focused();
  if (!current) return refuse(Failure::targetChanged, Check::focus);
  // Submitting is refused once the captured field has been replaced by another element.
  if (submit && captured->replaced) return refuse(Failure::unsupportedInput, Check::submitReplaced);
  // May yield a different element than the captured one, so the checks below use this result.
  Element element = adoptRebuiltTarget(*captured, *current, submit);
  platform::AXPid focusedOwner = ax_.getPid(*current);
  // An unreadable owner becomes 0 and is compared with the captured pid like any other.
  Pid pid = focusedOwner.error == platform::kAXErrorSuccess ? focusedOwner.pid : 0;

  bool followCaret = !stopOnCaretMove && !captured->terminal;
  Result<std::optional<AXValue>> selection = validateSelection(*captured, element, *current, followCaret);
  if (!selection) return std::unexpected(selection.error());
  if (auto valid = core::InsertionGuard::validate(text, captured->pid, pid, element == *current); !valid) {
    // Other guard errors pass through unchanged; targetChanged is narrowed to what differed, the
    // process first and then the element.
    if (valid.error() != core::InsertionGuard::Failure::targetChanged) return std::unexpected(Error(valid.error()));
    return refuse(Failure::targetChanged, pid != captured->pid ? Check::pid : Check::element);
  }
  if (captured->value) {
    std::optional<Text> now = fields_.value(*current);
    if (!now || !core::canonicallyEqual(*now, *captured->value)) return refuse(Failure::targetChanged, Check::value);
  }
  // From here on the range is the one just validated, not the one from the capture.
  captured->range = *selection;
  if (captured->terminal) {
    // Handled before the value and range requirements, which a terminal need not meet. Submit is
    // refused because nothing could prove the text arrived first.
    if (submit) return refuse(Failure::unsupportedInput, Check::terminalSubmit);
    return insertIntoTerminal(text, token, element, std::move(completion));
  }

  std::optional<platform::Range> selected = captured->range ? selectionRange(*captured->range) : std::nullopt;
  std::optional<platform::Range> replaced;
  if (captured->value && selected) {
    // Clamped to the captured value's length, so the splice below stays inside the text.
    replaced = Proof::clampedSelection(selected->location, selected->length,
                                       static_cast<std::int64_t>(captured->value->size()));
    // Worked out here so that its error is reported ahead of the refusals for a busy pasteboard.
    if (auto early = expectedInsertion(*captured->value, *replaced, text, element, captured->pid); !early) {
      return std::unexpected(early.error());
    }
  } else if (submit) {
    // Submitting needs an expected value, which takes both the value and the selection.
    return refuse(Failure::unsupportedInput, Check::submitUnverifiable);
  }
  // Another insertion still has the clipboard on loan; a second one must not borrow it on top.
  if (pasteboard) return refuse(Failure::unsupportedInput, Check::pasteboardBusy);
  if (!captured->value) return refuse(Failure::unsupportedInput, Check::noValue);
  if (!replaced) return refuse(Failure::unsupportedInput, Check::noRange);
  platform::Range range = *replaced;
  Text original = *captured->value;
  Result<Text> expected = expectedInsertion(original, range, text, element, captured->pid);
  if (!expected) return std::unexpected(expected.error());

  std::optional<Text> now = fields_.value(element);
  if (!now) return refuse(Failure::targetChanged, Check::value);
  // The second half matters when text replaces itself: with "cat" selected and "cat" inserted,
  // expected equals original, so a match would prove nothing and the text is delivered.
  if (core::canonicallyEqual(*now, *expected) && !core::canonicallyEqual(*expected, original)) {
    // Already there: nothing is delivered.
    if (submit) {
      if (auto submitted = submitVerified(token, *expected); !submitted) {
        clearTarget();
        completion(std::unexpected(submitted.error()), element);
        // A success, because the completion has already carried the error; returning it too would
        // produce a second reply.
        return {};
      }
    }
    clearTarget();
    completion(InsertionReceipt::valueVerified, element);
    return {};
  }
  // The field holds neither the original nor the expected value, so something else changed it.
  if (!core::canonicallyEqual(*now, original)) return refuse(Failure::targetChanged, Check::value);

  Pid targetPid = captured->pid;
  platform::BrowserFamily browser = traitsOf(desktop_.workspace, targetPid).browser;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  auto classes = fields_.read<std::vector<Text>>(element, Attribute::classList).value().value_or(std::vector<Text>{});
  // Stays a null pasteboard on the typing path, which finishVerification() takes as nothing to
  // restore.
  Result<std::shared_ptr<core::TemporaryPasteboard>> delivered = nullptr;
  // Tested before the browser's identity, so Chrome too gets a clipboard paste when the policy
  // asks for it.
  if (core::BrowserInsertionPolicy::usesClipboardPaste(text, browser, role, classes)) {
    if (auto valid = core::BrowserInsertionPolicy::validateText(text); !valid) {
      return std::unexpected(Error(valid.error()));
    }
    delivered = pasteOrWrite(text, token, element, true);
  } else if (browser == platform::BrowserFamily::googleChrome) {
    if (auto typed = insertChromeText(text, token, element); !typed) return std::unexpected(typed.error());
  } else {
    delivered = pasteOrWrite(text, token, element, false);
  }
  if (!delivered) return std::unexpected(delivered.error());

  auto verification = std::make_shared<Verification>(Verification{
      token, targetPid, element, *expected, submit, original, text, range, *delivered, std::move(completion),
      desktop_.loop.now()});
  // The weak reference keeps a late timer from touching a session that is gone; the verification
  // itself is kept alive by the closure.
  desktop_.loop.after(firstCheckDelay, [this, alive = std::weak_ptr<int>(lifetime_), verification] {
    if (alive.lock()) verify(verification, 0);
  });
  return {};
}

// One check; `left` is the number of later checks still to come after it
// (none yet scheduled for the first check).
void Bridge::verify(const std::shared_ptr<Verification>& v, int left) {
  const CapturedTarget* captured = targetNamed(v->token);
  if (!captured) return finishVerification(v, Check::released);
  if (proves(*captured, *v, confirmationValue(v->element, v->pid))) return finishVerification(v, std::nullopt);
  // 0 marks the first check, which starts the count at 20; each later one passes on one less, and
  // the check with 1 left is the last.
  int next = left == 0 ? laterChecks : left - 1;
  if (left == 1) return finishVerification(v, Check::pasteUnconfirmed);
  desktop_.loop.after(laterCheckDelay, [this, alive = std::weak_ptr<int>(lifetime_), v, next] {
    if (alive.lock()) verify(v, next);
  });
}

// An exact match always suffices. The looser proofs, which ignore whitespace or accept the text at
// another place, are skipped when a submit would follow. A rebuilt field can confirm either kind.
bool Bridge::proves(const CapturedTarget& captured, const Verification& v, const std::optional<Text>& observed) {
  if (observed && core::canonicallyEqual(*observed, v.expected)) return true;
  if (!v.submit) {
    if (Proof::matchesIgnoringWhitespace(v.expected, observed) || Proof::insertedSomewhere(v.original, v.text, observed)) {
      return true;
    }
    if (Proof::insertedSomewhereIgnoringWhitespace(v.original, v.text, observed)) return true;
  }
  return replacementConfirmsPaste(captured, v.submit, v.expected, v.range, v.text);
}

void Bridge::finishVerification(const std::shared_ptr<Verification>& v, std::optional<Check> refusal) {
  std::optional<platform::PasteFetch> fetch;
  if (v->pasteboard) {
    v->pasteboard->restore();
    // The session may have dropped this pasteboard already, on a cancel, or hold another one; just
    // its own is released.
    if (pasteboard == v->pasteboard) pasteboard.reset();
    fetch = v->pasteboard->fetch();
  }
  if (!refusal) {
    if (v->submit) {
      // Submit waits for the proof, so a field whose insertion was not confirmed is not sent.
      if (auto submitted = submitVerified(v->token, v->expected); !submitted) {
        clearTarget();
        return v->completion(std::unexpected(submitted.error()), v->element);
      }
    }
    clearTarget();
    return v->completion(InsertionReceipt::valueVerified, v->element);
  }
  // A fresh read, so the report describes the field as it is now, not as the last check saw it.
  std::optional<Text> observed = confirmationValue(v->element, v->pid);
  InsertionError::Observation observation;
  observation.valueReadable = observed.has_value();
  observation.valueChanged = observed && !core::canonicallyEqual(*observed, v->original);
  observation.containsText = Proof::containsInserted(v->text, observed);
  // Observed minus expected length: 7 against 12 gives -5. An unreadable field counts as 0 and
  // gives -12, so read it together with valueReadable.
  observation.lengthDelta = static_cast<std::int64_t>(observed ? observed->size() : 0) -
                            static_cast<std::int64_t>(v->expected.size());
  observation.waitedMs = static_cast<std::int64_t>((desktop_.loop.now() - v->start) * 1000);
  // On a released refusal the token no longer names the target, and clearing here could drop a
  // newer capture.
  if (refusal == Check::pasteUnconfirmed) clearTarget();
  v->completion(
      std::unexpected(Error(InsertionError{Failure::insertionFailed, *refusal, observation, std::nullopt, fetch})),
      v->element);
}

// A terminal's contents cannot be read back: the paste is acknowledged, not proven.
Result<void> Bridge::insertIntoTerminal(const Text& text, const std::string& token, const Element& element,
                                        InsertCompletion completion) {
  auto borrowed = beginPaste(text, token, element, true, false);
  if (!borrowed) return std::unexpected(borrowed.error());
  // The closure holds the pasteboard itself, so it can be restored even after a cancel has reset
  // the session's pointer.
  desktop_.loop.after(terminalAcknowledgement, [this, alive = std::weak_ptr<int>(lifetime_), board = *borrowed,
                                                token, element, completion = std::move(completion)] {
    if (!alive.lock()) return;
    board->restore();
    if (pasteboard == board) pasteboard.reset();
    // A target released during the 0.2 s wait turns the outcome into a refusal, which carries what
    // the pasteboard knows of a fetch.
    if (targetNamed(token)) {
      clearTarget();
      return completion(InsertionReceipt::pasteDispatched, element);
    }
    InsertionError released = insertionError(Failure::targetChanged, Check::released);
    released.latePaste = board->fetch();
    completion(std::unexpected(Error(std::move(released))), element);
  });
  return {};
}

}  // namespace native
