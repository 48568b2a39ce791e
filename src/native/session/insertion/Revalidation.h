#pragma once
// Questions asked of the live tree around a delivery: is the selection still
// the captured one, may a rebuilt field replace the captured one, which value
// may serve as proof, and what must the field hold afterwards.

#include <optional>

#include "base/text/Text.h"
#include "native/session/Failure.h"
#include "native/session/capture/CapturedTarget.h"
#include "native/session/fields/FieldReader.h"

namespace native {

class Revalidation {
 public:
  Revalidation(platform::Accessibility& ax, platform::Workspace& workspace, FieldReader& fields)
      : ax_(ax), workspace_(workspace), fields_(fields) {}

  // The selection of current when it is still the target's (or, following
  // the caret, where the caret moved to in the same element).
  Result<std::optional<platform::AXValue>> validateSelection(const CapturedTarget& target,
                                                             const platform::Element& element,
                                                             const platform::Element& current, bool followCaret);
  // current, when it is a rebuilt field standing where the target stood (and
  // then the target becomes it); else the target's element.
  platform::Element adoptRebuiltTarget(CapturedTarget& target, const platform::Element& current, bool submit);
  // The value that may prove an insertion into the element of process pid.
  std::optional<base::Text> confirmationValue(const platform::Element& element, base::Pid pid);
  // What the field must hold once text replaced range of original.
  Result<base::Text> expectedInsertion(const base::Text& original, base::Range range, const base::Text& text,
                                       const platform::Element& element, base::Pid pid);
  // Proof by a rebuilt field standing where the target stood.
  bool replacementConfirmsPaste(const CapturedTarget& target, bool submit, const base::Text& expected,
                                base::Range range, const base::Text& text);

 private:
  bool isChromeQuill(const platform::Element& element, base::Pid pid);

  platform::Accessibility& ax_;
  platform::Workspace& workspace_;
  FieldReader& fields_;
};

}  // namespace native
