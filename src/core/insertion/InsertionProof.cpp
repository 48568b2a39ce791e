/*
 * Works out the text and selection a field should have after an edit, and checks observed state
 * against such expectations. Each check defined here fails when the observed value is absent, so
 * an unreadable field never counts as proof.
 */
#include "core/insertion/InsertionProof.h"

#include "base/unicode/Normalization.h"

namespace core::InsertionProof {

using base::Text;

std::expected<Text, Failure> expected(const Text& original, std::int64_t location, std::int64_t length,
                                      const Text& text) {
  const auto n = static_cast<std::int64_t>(original.size());
  // Checking location against n first keeps n - location from going negative, and subtracting
  // avoids the overflow that location + length could cause. With n = 5, (5, 0) passes as an
  // append, while (4, 2) fails because 5 - 4 < 2.
  if (location < 0 || length < 0 || location > n || n - location < length) return std::unexpected(Failure::invalidRange);
  Text result = original;
  result.replace(static_cast<std::size_t>(location), static_cast<std::size_t>(length), text);
  return result;
}

bool matchesIgnoringWhitespace(const Text& expected, const std::optional<Text>& observed) {
  return observed && base::canonicallyEqual(compact(*observed), compact(expected));
}

bool insertedSomewhereIgnoringWhitespace(const Text& original, const Text& text,
                                         const std::optional<Text>& observed) {
  return observed && insertedSomewhere(compact(original), compact(text), compact(*observed));
}

base::Range clampedSelection(std::int64_t location, std::int64_t length, std::int64_t within) {
  std::int64_t clampedLocation = location > 0 ? location : 0;
  if (clampedLocation > within) clampedLocation = within;
  std::int64_t clampedLength = length > 0 ? length : 0;
  // Limits the length to what is left after the clamped location: within 10, (8, 5) becomes (8, 2)
  // and (12, 3) becomes (10, 0).
  if (clampedLength > within - clampedLocation) clampedLength = within - clampedLocation;
  return {clampedLocation, clampedLength};
}

bool confirmsReplacement(const Replacement& replacement) {
  return replacement.observed && base::canonicallyEqual(*replacement.observed, replacement.expected) &&
         replacement.before.occupiesSamePlace(replacement.after, replacement.sameWindow, true) &&
         replacement.selection && replacement.selection->location == replacement.expectedCaret &&
         replacement.selection->length == 0;
}

}  // namespace core::InsertionProof
