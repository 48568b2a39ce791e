#include "core/insertion/InsertionGuard.h"

#include <utility>

namespace core::InsertionGuard {

using base::Text;

namespace {

bool isCaret(const std::optional<base::Range>& range) { return range && range->length == 0; }

}  // namespace

std::string_view text(Failure failure) {
  switch (failure) {
    case Failure::emptyText:
      return "emptyText";
    case Failure::textTooLarge:
      return "textTooLarge";
    case Failure::targetChanged:
      return "targetChanged";
  }
  std::unreachable();
}

std::optional<Failure> failureFromText(std::string_view name) {
  for (Failure failure : {Failure::emptyText, Failure::textTooLarge, Failure::targetChanged})
    if (text(failure) == name) return failure;
  return std::nullopt;
}

std::expected<void, Failure> validate(const Text& text, base::Pid expectedPID, base::Pid currentPID,
                                      bool sameElement) {
  if (text.empty()) return std::unexpected(Failure::emptyText);
  if (text.size() > maxTextLength) return std::unexpected(Failure::textTooLarge);
  if (expectedPID == currentPID && sameElement) return {};
  return std::unexpected(Failure::targetChanged);
}

bool canFollowCaret(const std::optional<base::Range>& captured, const std::optional<base::Range>& current) {
  return isCaret(captured) && isCaret(current);
}

bool acceptsReplacedTarget(const Replacement& r) {
  if (!r.originalGone) return false;
  if (r.submit) return false;
  if (r.capturedKind.terminal || r.capturedKind.secure) return false;
  if (r.capturedKind != r.currentKind) return false;
  if (!r.currentKind.role || *r.currentKind.role != r.after.role) return false;
  // Code-unit equal: a rebuilt field that re-spelled its value is not trusted.
  if (!r.capturedValue || r.capturedValue->empty() || !r.currentValue || *r.capturedValue != *r.currentValue)
    return false;
  if (!isCaret(r.capturedSelection) || !r.currentSelection || *r.capturedSelection != *r.currentSelection)
    return false;
  return r.before.occupiesSamePlace(r.after, r.sameWindow, false);
}

}  // namespace core::InsertionGuard
