#pragma once
// Inserting text into the captured field: prove synchronously that it is
// still the focused, unchanged field; deliver the text; then read the field
// back on timers until it proves the insertion or the time is up. Without
// Return to press, early reads between delivery and the first timed check
// may prove it sooner; they never refuse.

#include <functional>
#include <memory>
#include <string>

#include "core/insertion/InsertionReceipt.h"
#include "native/session/Failure.h"
#include "native/session/capture/TargetCapture.h"
#include "native/session/insertion/Revalidation.h"
#include "native/session/insertion/Typing.h"
#include "native/session/paste/Paste.h"
#include "platform/MainLoop.h"

namespace native {

class Insertion {
 public:
  // Runs once, with the outcome and the element the text went to.
  using Completion = std::function<void(Result<core::InsertionReceipt> result, const platform::Element& element)>;

  Insertion(platform::MainLoop& loop, platform::Workspace& workspace, FieldReader& fields, TargetCapture& targets,
            Revalidation& revalidation, Typing& typing, Paste& paste)
      : loop_(loop),
        workspace_(workspace),
        fields_(fields),
        targets_(targets),
        revalidation_(revalidation),
        typing_(typing),
        paste_(paste) {}
  Insertion(const Insertion&) = delete;
  Insertion& operator=(const Insertion&) = delete;

  // Fails at once, or returns having called the completion or scheduled the
  // verification that will.
  Result<void> insert(const base::Text& text, const std::string& token, bool submit, Completion completion);

  // Whether a caret that moved in the captured field makes the insertion fail
  // instead of going where the caret now is.
  void setStopOnCaretMove(bool stop) { stopOnCaretMove_ = stop; }

 private:
  struct Verification;
  // One check; left is the number of later checks still to come after it.
  void verify(const std::shared_ptr<Verification>& verification, int left);
  // A read before the first timed check: finishes only when it proves.
  void verifyEarly(const std::shared_ptr<Verification>& verification);
  bool proves(const CapturedTarget& target, const Verification& verification,
              const std::optional<base::Text>& observed);
  // Proven unless a check refused.
  void finish(const std::shared_ptr<Verification>& verification, std::optional<Check> refusal);
  // A terminal's contents cannot be read back: the paste is acknowledged, not proven.
  Result<void> insertIntoTerminal(const base::Text& text, const CapturedTarget& target,
                                  const platform::Element& element, Completion completion);

  platform::MainLoop& loop_;
  platform::Workspace& workspace_;
  FieldReader& fields_;
  TargetCapture& targets_;
  Revalidation& revalidation_;
  Typing& typing_;
  Paste& paste_;
  bool stopOnCaretMove_ = false;
  // The timers hold this weakly: a late timer of a gone session does nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace native
