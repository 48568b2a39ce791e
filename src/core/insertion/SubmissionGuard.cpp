#include "core/insertion/SubmissionGuard.h"

namespace core::SubmissionGuard {

std::expected<void, Failure> validate(platform::Pid expectedPID, platform::Pid currentPID, bool sameElement,
                                      const std::optional<Text>& expectedValue,
                                      const std::optional<Text>& currentValue) {
  if (expectedPID == currentPID && sameElement && expectedValue && currentValue &&
      canonicallyEqual(*expectedValue, *currentValue))
    return {};
  return std::unexpected(Failure::unverifiedTarget);
}

}  // namespace core::SubmissionGuard
