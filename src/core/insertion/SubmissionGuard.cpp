/*
 * Passes only when process, element and field value all match, and reports any mismatch as the
 * same failure.
 */
#include "core/insertion/SubmissionGuard.h"

#include "base/unicode/Normalization.h"

namespace core::SubmissionGuard {

using base::Text;

std::expected<void, Failure> validate(base::Pid expectedPID, base::Pid currentPID, bool sameElement,
                                      const std::optional<Text>& expectedValue,
                                      const std::optional<Text>& currentValue) {
  // Two absent values do not count as equal. Canonical equality accepts é for e plus a combining
  // accent.
  if (expectedPID == currentPID && sameElement && expectedValue && currentValue &&
      base::canonicallyEqual(*expectedValue, *currentValue))
    return {};
  return std::unexpected(Failure::unverifiedTarget);
}

}  // namespace core::SubmissionGuard
