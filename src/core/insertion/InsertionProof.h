#pragma once
// What a field must hold after an insertion, and the ways an observed value
// proves that the text arrived. Lengths are UTF-16 code units; texts compare
// under canonical equivalence unless said otherwise.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "base/geometry/Geometry.h"
#include "base/text/Text.h"
#include "core/capture/InsertionDestination.h"

namespace core::InsertionProof {

enum class Failure { invalidRange };

// The text without whitespace: every grapheme cluster whose first scalar has
// White_Space is left out. The proofs below that ignore whitespace compare
// compacted texts.
base::Text compact(std::u16string_view text);

// original with [location, location + length) replaced by text.
std::expected<base::Text, Failure> expected(const base::Text& original, std::int64_t location, std::int64_t length,
                                            const base::Text& text);
bool containsInserted(const base::Text& text, const std::optional<base::Text>& observed);
bool matchesIgnoringWhitespace(const base::Text& expected, const std::optional<base::Text>& observed);
// Removing some literal occurrence of text from observed leaves a value
// equal to original.
bool insertedSomewhere(const base::Text& original, const base::Text& text, const std::optional<base::Text>& observed);
bool insertedSomewhereIgnoringWhitespace(const base::Text& original, const base::Text& text,
                                         const std::optional<base::Text>& observed);
base::Range clampedSelection(std::int64_t location, std::int64_t length, std::int64_t within);

// The element that now has the focus, where the captured field stood.
struct Replacement {
  base::Text expected;
  std::optional<base::Text> observed;
  InsertionDestination before;
  InsertionDestination after;
  bool sameWindow = false;
  std::int64_t expectedCaret = 0;
  std::optional<base::Range> selection;
};
bool confirmsReplacement(const Replacement& replacement);

}  // namespace core::InsertionProof
