/*
 * Runs a table of field states through the submission check, which may pass only when process,
 * element and value all agree. Each refusal must carry the same error, whichever condition failed.
 */
#include "core/insertion/SubmissionGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {

using base::Text;

namespace {

TEST(SubmissionGuard, PassesOnlyForTheSameFieldShowingTheSameValue) {
  struct Case {
    const char* name;
    base::Pid currentPID;
    bool sameElement;
    std::optional<Text> expectedValue, currentValue;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"same", 7, true, u"hi there", u"hi there", true},
      {"canonically equivalent", 7, true, u"caf\u00E9", u"cafe\u0301", true},
      {"both empty", 7, true, u"", u"", true},
      {"other process", 8, true, u"hi", u"hi", false},
      {"other element", 7, false, u"hi", u"hi", false},
      {"values differ", 7, true, u"hi", u"hi!", false},
      {"both absent", 7, true, std::nullopt, std::nullopt, false},
      {"expected absent", 7, true, std::nullopt, u"", false},
      {"current absent", 7, true, u"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected process is 7 throughout, so a currentPID of 8 alone makes a row fail. Two empty
    // strings count as the same value, but two absent ones prove nothing and are refused.
    const auto result = SubmissionGuard::validate(7, c.currentPID, c.sameElement, c.expectedValue, c.currentValue);
    if (c.passes) {
      EXPECT_TRUE(result.has_value());
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), SubmissionGuard::Failure::unverifiedTarget);
    }
  }
}

}  // namespace
}  // namespace core
