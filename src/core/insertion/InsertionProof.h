#pragma once
// What a field must hold after an insertion, and the ways an observed value
// proves that the text arrived. Lengths are UTF-16 code units; texts compare
// under canonical equivalence unless said otherwise.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "core/capture/InsertionDestination.h"
#include "core/text/Text.h"
#include "platform/Accessibility.h"

namespace core::InsertionProof {

enum class Failure { invalidRange };

// The text without whitespace: every grapheme cluster whose first scalar has
// White_Space is left out. The proofs below that ignore whitespace compare
// compacted texts.
Text compact(std::u16string_view text);

// original with [location, location + length) replaced by text.
std::expected<Text, Failure> expected(const Text& original, std::int64_t location, std::int64_t length,
                                      const Text& text);
bool containsInserted(const Text& text, const std::optional<Text>& observed);
bool matchesIgnoringWhitespace(const Text& expected, const std::optional<Text>& observed);
// Removing some literal occurrence of text from observed leaves a value
// equal to original.
bool insertedSomewhere(const Text& original, const Text& text, const std::optional<Text>& observed);
bool insertedSomewhereIgnoringWhitespace(const Text& original, const Text& text,
                                         const std::optional<Text>& observed);
platform::Range clampedSelection(std::int64_t location, std::int64_t length, std::int64_t within);

// The element that now has the focus, where the captured field stood.
struct Replacement {
  Text expected;
  std::optional<Text> observed;
  InsertionDestination before;
  InsertionDestination after;
  bool sameWindow = false;
  std::int64_t expectedCaret = 0;
  std::optional<platform::Range> selection;
};
bool confirmsReplacement(const Replacement& replacement);

}  // namespace core::InsertionProof
