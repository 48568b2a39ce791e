#pragma once
// The check before Return is pressed after an insertion.

#include <expected>
#include <optional>

#include "core/text/Text.h"
#include "platform/Accessibility.h"

namespace core::SubmissionGuard {

enum class Failure { unverifiedTarget };

std::expected<void, Failure> validate(platform::Pid expectedPID, platform::Pid currentPID, bool sameElement,
                                      const std::optional<Text>& expectedValue,
                                      const std::optional<Text>& currentValue);

}  // namespace core::SubmissionGuard
