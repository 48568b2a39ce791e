#pragma once
// The checks before text is delivered.

#include <expected>
#include <optional>
#include <string_view>

#include "base/Pid.h"
#include "base/geometry/Geometry.h"
#include "base/text/Text.h"
#include "core/capture/InsertionDestination.h"
#include "core/capture/InsertionFieldKind.h"

namespace core::InsertionGuard {

enum class Failure { emptyText, textTooLarge, targetChanged };
std::string_view text(Failure failure);
std::optional<Failure> failureFromText(std::string_view text);

inline constexpr std::size_t maxTextLength = 100000;  // UTF-16 code units

std::expected<void, Failure> validate(const base::Text& text, base::Pid expectedPID, base::Pid currentPID,
                                      bool sameElement);
// Both present and both empty selections; the locations may differ.
bool canFollowCaret(const std::optional<base::Range>& captured, const std::optional<base::Range>& current);

// What is known of a field element that replaced the captured one.
struct Replacement {
  bool originalGone = false;
  bool submit = false;
  InsertionFieldKind capturedKind;
  InsertionFieldKind currentKind;
  InsertionDestination before;
  InsertionDestination after;
  bool sameWindow = false;
  std::optional<base::Text> capturedValue;
  std::optional<base::Text> currentValue;
  std::optional<base::Range> capturedSelection;
  std::optional<base::Range> currentSelection;
};
bool acceptsReplacedTarget(const Replacement& replacement);

}  // namespace core::InsertionGuard
