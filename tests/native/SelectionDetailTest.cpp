/*
 * Checks how selectionDetail turns a SelectionDiagnostics into the JSON detail of a selection
 * failure. Each result is compared as a whole object, so a key too many fails as surely as one
 * missing. Optional entries without a value are left out, while sameElement and the error code
 * appear in each result, and the unavailable flag decides the wording of selectionStatus.
 */
#include "native/protocol/SelectionDetail.h"

#include <gtest/gtest.h>

namespace native {
namespace {

using core::SelectionDiagnostics;

TEST(SelectionDetail, ReportsEveryKnownEntry) {
  const SelectionDiagnostics moved{
      .samePID = true,
      .sameElement = true,
      .axError = 0,
      .unavailable = false,
      .captured = SelectionDiagnostics::Range{5, 0},
      .current = SelectionDiagnostics::Range{5, 3},
      .capturedValueLength = 12,
      .currentValueLength = 12,
  };
  EXPECT_EQ(selectionDetail(moved), nlohmann::json::parse(R"({
    "sameElement": true, "samePID": true, "selectionAXError": 0, "selectionStatus": "different",
    "capturedSelectionLocation": 5, "capturedSelectionLength": 0,
    "currentSelectionLocation": 5, "currentSelectionLength": 3,
    "capturedValueLength": 12, "currentValueLength": 12
  })"));
}

// An unknown samePID disappears instead of turning into false, which would claim another process.
TEST(SelectionDetail, LeavesOutWhatWasNotRead) {
  const SelectionDiagnostics unreadable{
      .samePID = std::nullopt,
      .sameElement = false,
      .axError = -25212,
      .unavailable = true,
      .captured = SelectionDiagnostics::Range{5, 0},
      .current = std::nullopt,
      .capturedValueLength = 12,
      .currentValueLength = std::nullopt,
  };
  EXPECT_EQ(selectionDetail(unreadable), nlohmann::json::parse(R"({
    "sameElement": false, "selectionAXError": -25212, "selectionStatus": "unavailable",
    "capturedSelectionLocation": 5, "capturedSelectionLength": 0, "capturedValueLength": 12
  })"));
  // Even with nothing filled in, three keys remain, and the status is "different".
  EXPECT_EQ(selectionDetail(SelectionDiagnostics{}), nlohmann::json::parse(R"({
    "sameElement": false, "selectionAXError": 0, "selectionStatus": "different"
  })"));
}

}  // namespace
}  // namespace native
