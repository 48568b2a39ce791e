/*
 * Delivers text into a captured field and looks for proof that it arrived. insert checks the
 * target, its selection, its value and the result to expect, in that order and before anything is
 * delivered; then it pastes or types and hands one shared record to the timers. Early and timed
 * checks work on that record, and its finished flag lets only the first outcome through. finish
 * gives back the pasteboard, submits if asked and calls the completion. Terminals take a shorter
 * way, without proof.
 */
#include "native/session/insertion/Insertion.h"

#include "base/unicode/Normalization.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "native/session/fields/Applications.h"

namespace native {

namespace Proof = core::InsertionProof;
using core::InsertionReceipt;
using base::Text;
using platform::Attribute;
using platform::AXValue;
using platform::Element;

namespace {

constexpr double firstCheckDelay = 0.1;
// Early reads: one right after delivery, then one at this interval while
// the next would still come before the first timed check.
constexpr double earlyCheckInterval = 0.005;
constexpr double laterCheckDelay = 0.05;
// With the first check at 0.1 s and twenty more 0.05 s apart, the last comes about 1.1 s after
// delivery, or later when the loop is busy.
constexpr int laterChecks = 20;
constexpr double terminalAcknowledgement = 0.2;

std::unexpected<Error> refuse(Failure failure, Check check) {
  return std::unexpected(Error(insertionError(failure, check)));
}

}  // namespace

// Everything a pending verification carries from delivery to its outcome.
struct Insertion::Verification {
  // The record holds its own copies, because the captured target may be released while timers are
  // pending. The token is what finds the target again.
  std::string token;
  base::Pid pid = 0;
  Element element;
  Text expected;
  bool submit = false;
  Text original;
  Text text;
  base::Range range;
  Paste::Borrowed pasteboard;
  Completion completion;
  double start = 0;
  // Set once the outcome is given: the checks still scheduled then do nothing.
  bool finished = false;
};

// An error is returned only while the completion has not been called. Once it has been, or a timer
// is set, the result is success, even if the completion itself was given an error.
Result<void> Insertion::insert(const Text& text, const std::string& token, bool submit, Completion completion) {
  CapturedTarget* target = targets_.named(token);
  if (!target) return refuse(Failure::targetChanged, Check::focus);
  std::optional<Element> current = fields_.focused();
  if (!current) return refuse(Failure::targetChanged, Check::focus);
  // Tested before adoption, so this concerns a target already marked as replaced. An element
  // rebuilt since then is judged below, with the submit flag passed along.
  if (submit && target->replaced) return refuse(Failure::unsupportedInput, Check::submitReplaced);
  Element element = revalidation_.adoptRebuiltTarget(*target, *current, submit);
  platform::AXPid focusedOwner = fields_.owner(*current);
  // An owner that cannot be read leaves 0, which counts as another process unless the captured one
  // is 0 too.
  base::Pid pid = focusedOwner.error == platform::kAXErrorSuccess ? focusedOwner.pid : 0;

  // A terminal does not follow a moved caret, whatever the setting.
  bool followCaret = !stopOnCaretMove_ && !target->terminal;
  Result<std::optional<AXValue>> selection = revalidation_.validateSelection(*target, element, *current, followCaret);
  if (!selection) return std::unexpected(selection.error());
  if (auto valid = core::InsertionGuard::validate(text, target->pid, pid, element == *current); !valid) {
    if (valid.error() != core::InsertionGuard::Failure::targetChanged) return std::unexpected(Error(valid.error()));
    return refuse(Failure::targetChanged, pid != target->pid ? Check::pid : Check::element);
  }
  // A target captured without a value skips this test, but then only a terminal can get through:
  // other fields are refused further down.
  if (target->value) {
    std::optional<Text> now = fields_.value(*current);
    if (!now || !base::canonicallyEqual(*now, *target->value)) return refuse(Failure::targetChanged, Check::value);
  }
  // The validated selection replaces the captured one, so a caret that moved from 5 to 9 and was
  // followed puts the text at 9. This has to come after validateSelection, which compares with the
  // old range.
  target->range = *selection;
  if (target->terminal) {
    if (submit) return refuse(Failure::unsupportedInput, Check::terminalSubmit);
    return insertIntoTerminal(text, *target, element, std::move(completion));
  }

  std::optional<base::Range> captured = target->range ? selectionRange(*target->range) : std::nullopt;
  std::optional<base::Range> replaced;
  if (target->value && captured) {
    replaced = Proof::clampedSelection(captured->location, captured->length,
                                       static_cast<std::int64_t>(target->value->size()));
    // Called here for its refusal alone, so an impossible insertion is reported ahead of a busy
    // pasteboard. The text that verification uses is computed again below.
    if (auto early = revalidation_.expectedInsertion(*target->value, *replaced, text, element, target->pid); !early) {
      return std::unexpected(early.error());
    }
  } else if (submit) {
    return refuse(Failure::unsupportedInput, Check::submitUnverifiable);
  }
  if (paste_.borrowed()) return refuse(Failure::unsupportedInput, Check::pasteboardBusy);
  if (!target->value) return refuse(Failure::unsupportedInput, Check::noValue);
  if (!replaced) return refuse(Failure::unsupportedInput, Check::noRange);
  base::Range range = *replaced;
  Text original = *target->value;
  Result<Text> expected = revalidation_.expectedInsertion(original, range, text, element, target->pid);
  if (!expected) return std::unexpected(expected.error());

  std::optional<Text> now = fields_.value(element);
  if (!now) return refuse(Failure::targetChanged, Check::value);
  // The second condition matters when the insertion changes nothing: replacing a selected "cat"
  // with "cat" expects the original value, so finding it proves no earlier delivery and the text
  // is still sent.
  if (base::canonicallyEqual(*now, *expected) && !base::canonicallyEqual(*expected, original)) {
    // Already there: nothing is delivered.
    if (submit) {
      if (auto submitted = typing_.submit(token, *expected); !submitted) {
        targets_.release();
        completion(std::unexpected(submitted.error()), element);
        return {};
      }
    }
    targets_.release();
    completion(InsertionReceipt::valueVerified, element);
    return {};
  }
  // The expected text was built on the original, so the field must still hold that right before
  // delivery.
  if (!base::canonicallyEqual(*now, original)) return refuse(Failure::targetChanged, Check::value);

  base::Pid targetPid = target->pid;
  platform::BrowserFamily browser = traitsOf(workspace_, targetPid).browser;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  auto classes = fields_.read<std::vector<Text>>(element, Attribute::classList).value().value_or(std::vector<Text>{});
  // A null pasteboard stands for a delivery that borrowed none. Typing into Chrome leaves it so,
  // and finish then has nothing to give back.
  Result<Paste::Borrowed> delivered = nullptr;
  if (core::BrowserInsertionPolicy::usesClipboardPaste(text, browser, role, classes)) {
    if (auto valid = core::BrowserInsertionPolicy::validateText(text); !valid) {
      return std::unexpected(Error(valid.error()));
    }
    delivered = paste_.pasteOrWrite(text, *target, element, true);
  } else if (browser == platform::BrowserFamily::googleChrome) {
    if (auto typed = typing_.type(text, token, element); !typed) return std::unexpected(typed.error());
  } else {
    delivered = paste_.pasteOrWrite(text, *target, element, false);
  }
  if (!delivered) return std::unexpected(delivered.error());

  // The pending timers share ownership of the record, which lives until the last of them is gone.
  // The start is taken after delivery, so slow typing or pasting does not use up the waiting time.
  auto verification = std::make_shared<Verification>(Verification{
      token, targetPid, element, *expected, submit, original, text, range, *delivered, std::move(completion),
      loop_.now()});
  loop_.after(firstCheckDelay, [this, alive = std::weak_ptr<int>(lifetime_), verification] {
    if (alive.lock()) verify(verification, 0);
  });
  // Return waits for the first timed check: a web editor may update its model
  // only after the value changed, and an early Return would send the old text.
  if (!submit) verifyEarly(verification);
  return {};
}

void Insertion::verifyEarly(const std::shared_ptr<Verification>& v) {
  if (v->finished) return;
  // A target that is gone is passed over without a refusal; the timed check reports it.
  if (const CapturedTarget* target = targets_.named(v->token)) {
    if (proves(*target, *v, revalidation_.confirmationValue(v->element, v->pid))) return finish(v, std::nullopt);
  }
  // Half an interval to spare: the read that would come right at the first
  // timed check is left to it.
  if (loop_.now() + earlyCheckInterval * 1.5 > v->start + firstCheckDelay) return;
  // Reached only up to 0.0925 s after the start, which is 0.1 s less one and a half intervals of
  // 0.005 s.
  loop_.after(earlyCheckInterval, [this, alive = std::weak_ptr<int>(lifetime_), v] {
    if (alive.lock()) verifyEarly(v);
  });
}

// `left` is the number of later checks still to come after this one (none
// yet scheduled for the first check).
void Insertion::verify(const std::shared_ptr<Verification>& v, int left) {
  if (v->finished) return;
  const CapturedTarget* target = targets_.named(v->token);
  if (!target) return finish(v, Check::released);
  if (proves(*target, *v, revalidation_.confirmationValue(v->element, v->pid))) return finish(v, std::nullopt);
  // Zero marks the first check, not the end: it sets the count to 20, and each later check passes
  // on one less. The check called with 1 is the last.
  int next = left == 0 ? laterChecks : left - 1;
  // Comes after the proof above, so the last check still gets its own read before it refuses.
  if (left == 1) return finish(v, Check::pasteUnconfirmed);
  loop_.after(laterCheckDelay, [this, alive = std::weak_ptr<int>(lifetime_), v, next] {
    if (alive.lock()) verify(v, next);
  });
}

// Goes from the exact value to looser matches, and last to a field that may have taken the
// captured one's place. When a submit is to follow, only the exact value counts: the looser
// matches are skipped here, and replacementConfirmsPaste answers false.
bool Insertion::proves(const CapturedTarget& target, const Verification& v, const std::optional<Text>& observed) {
  if (observed && base::canonicallyEqual(*observed, v.expected)) return true;
  if (!v.submit) {
    if (Proof::matchesIgnoringWhitespace(v.expected, observed) || Proof::insertedSomewhere(v.original, v.text, observed)) {
      return true;
    }
    if (Proof::insertedSomewhereIgnoringWhitespace(v.original, v.text, observed)) return true;
  }
  return revalidation_.replacementConfirmsPaste(target, v.submit, v.expected, v.range, v.text);
}

void Insertion::finish(const std::shared_ptr<Verification>& v, std::optional<Check> refusal) {
  // Set before any call out of this method, so a check that runs from here on stops at its first
  // line.
  v->finished = true;
  std::optional<platform::PasteFetch> fetch;
  if (v->pasteboard) {
    paste_.giveBack(v->pasteboard);
    // Read after the pasteboard was given back, so the state tells what a late paste would find
    // from then on.
    fetch = v->pasteboard->fetch();
  }
  if (!refusal) {
    if (v->submit) {
      // The text is proven to be in the field by now, yet a failed submit makes the whole outcome
      // an error.
      if (auto submitted = typing_.submit(v->token, v->expected); !submitted) {
        targets_.release();
        return v->completion(std::unexpected(submitted.error()), v->element);
      }
    }
    targets_.release();
    return v->completion(InsertionReceipt::valueVerified, v->element);
  }
  // A fresh read, later than the one that failed to prove, so the record may show a newer state
  // than the check saw.
  std::optional<Text> observed = revalidation_.confirmationValue(v->element, v->pid);
  InsertionError::Observation observation;
  observation.valueReadable = observed.has_value();
  observation.valueChanged = observed && !base::canonicallyEqual(*observed, v->original);
  observation.containsText = Proof::containsInserted(v->text, observed);
  // Measured against the expected text, not the original: 10 observed where 15 were expected gives
  // -5. An unreadable field counts as length 0 and gives -15.
  observation.lengthDelta = static_cast<std::int64_t>(observed ? observed->size() : 0) -
                            static_cast<std::int64_t>(v->expected.size());
  observation.waitedMs = static_cast<std::int64_t>((loop_.now() - v->start) * 1000);
  // When the check is released, the token no longer names a target, and what targets_ holds by
  // then may belong to another insertion, so it is left alone.
  if (refusal == Check::pasteUnconfirmed) targets_.release();
  v->completion(
      std::unexpected(Error(InsertionError{Failure::insertionFailed, *refusal, observation, std::nullopt, fetch})),
      v->element);
}

Result<void> Insertion::insertIntoTerminal(const Text& text, const CapturedTarget& target, const Element& element,
                                           Completion completion) {
  auto borrowed = paste_.begin(text, target, element, true, false);
  if (!borrowed) return std::unexpected(borrowed.error());
  // The pasteboard stays borrowed for this fixed wait and is given back before either outcome.
  // Which one it is depends only on whether the token still holds.
  loop_.after(terminalAcknowledgement, [this, alive = std::weak_ptr<int>(lifetime_), board = *borrowed,
                                        token = target.token, element, completion = std::move(completion)] {
    if (!alive.lock()) return;
    paste_.giveBack(board);
    if (targets_.holds(token)) {
      targets_.release();
      return completion(InsertionReceipt::pasteDispatched, element);
    }
    InsertionError released = insertionError(Failure::targetChanged, Check::released);
    released.latePaste = board->fetch();
    completion(std::unexpected(Error(std::move(released))), element);
  });
  return {};
}

}  // namespace native
