#pragma once
// The check before Return is pressed after an insertion.

#include <expected>
#include <optional>

#include "base/Pid.h"
#include "base/text/Text.h"

namespace core::SubmissionGuard {

enum class Failure { unverifiedTarget };

std::expected<void, Failure> validate(base::Pid expectedPID, base::Pid currentPID, bool sameElement,
                                      const std::optional<base::Text>& expectedValue,
                                      const std::optional<base::Text>& currentValue);

}  // namespace core::SubmissionGuard
