#pragma once
// Typing text as key events that carry the characters, and pressing Return
// after a proven insertion; the target is tested again before every action.

#include <optional>
#include <string>

#include "native/session/Failure.h"
#include "native/session/capture/TargetCapture.h"
#include "native/session/insertion/Revalidation.h"
#include "platform/KeyInjector.h"

namespace native {

class Typing {
 public:
  Typing(platform::KeyInjector& injector, platform::Workspace& workspace, FieldReader& fields,
         TargetCapture& targets, Revalidation& revalidation)
      : injector_(injector), workspace_(workspace), fields_(fields), targets_(targets), revalidation_(revalidation) {}

  // Types text into element, the field of the target token names.
  Result<void> type(const base::Text& text, const std::string& token, const platform::Element& element);
  // Presses Return when the target token names still has the focus and holds expected.
  Result<void> submit(const std::string& token, const std::optional<base::Text>& expected);

 private:
  // The focused element when element, the field of the target token names,
  // still has the focus, in front.
  std::optional<platform::Element> typingTarget(const std::string& token, const platform::Element& element);

  platform::KeyInjector& injector_;
  platform::Workspace& workspace_;
  FieldReader& fields_;
  TargetCapture& targets_;
  Revalidation& revalidation_;
};

}  // namespace native
