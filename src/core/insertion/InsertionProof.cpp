#include "core/insertion/InsertionProof.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/utf16.h>

namespace core::InsertionProof {

namespace {

// Every literal occurrence of a needle, overlapping ones included, in time
// linear in both lengths (Knuth-Morris-Pratt): a field value and a text may
// both hold 100000 code units, and repeated naive searches over a periodic
// text are quadratic.
class LiteralSearch {
 public:
  explicit LiteralSearch(std::u16string_view needle) : needle_(needle), border_(needle.size(), 0) {
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
      while (k > 0 && needle[i] != needle[k]) k = border_[k - 1];
      if (needle[i] == needle[k]) ++k;
      border_[i] = k;
    }
  }

  // Offers each occurrence's location in ascending order until found accepts
  // one; says whether one was accepted. The needle must not be empty.
  template <class Found>
  bool any(std::u16string_view haystack, Found found) const {
    for (std::size_t i = 0, k = 0; i < haystack.size(); ++i) {
      while (k > 0 && haystack[i] != needle_[k]) k = border_[k - 1];
      if (haystack[i] == needle_[k]) ++k;
      if (k == needle_.size()) {
        if (found(i + 1 - k)) return true;
        k = border_[k - 1];
      }
    }
    return false;
  }

 private:
  std::u16string_view needle_;
  std::vector<std::size_t> border_;  // border_[i]: longest proper border of needle[0, i]
};

// observed with the occurrence at `at` removed, read in place.
struct Remainder {
  std::u16string_view observed;
  std::size_t at;
  std::size_t width;

  std::size_t size() const { return observed.size() - width; }
  char16_t operator[](std::size_t i) const { return i < at ? observed[i] : observed[i + width]; }
  Text text() const {
    Text remains(observed.substr(0, at));
    remains.append(observed.substr(at + width));
    return remains;
  }
};

template <class Units>
UChar32 codePointAt(const Units& units, std::size_t i) {
  const char16_t lead = units[i];
  if (U16_IS_LEAD(lead) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1]))
    return U16_GET_SUPPLEMENTARY(lead, units[i + 1]);
  return lead;
}

template <class Units>
UChar32 codePointBefore(const Units& units, std::size_t end) {
  const char16_t trail = units[end - 1];
  if (U16_IS_TRAIL(trail) && end >= 2 && U16_IS_LEAD(units[end - 2]))
    return U16_GET_SUPPLEMENTARY(units[end - 2], trail);
  return trail;
}

// No decomposition and combining class 0: the character stands in the
// decomposed form exactly where it stands in the text, and nothing is
// reordered across it.
bool isInert(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  return nfd->isInert(c);
}

// The two texts agree on [0, first) and differ at first. If the code points
// where they part are both inert, their decomposed forms part there too, so
// the texts are not canonically equivalent.
bool partInertlyAt(const Remainder& remains, std::u16string_view original, std::size_t first) {
  std::size_t start = first;
  if (first > 0 && U16_IS_LEAD(original[first - 1]) &&
      (U16_IS_TRAIL(remains[first]) || U16_IS_TRAIL(original[first])))
    start = first - 1;
  return isInert(codePointAt(remains, start)) && isInert(codePointAt(original, start));
}

// The same from the end: the texts agree on [end, size) and differ at end - 1.
bool partInertlyBefore(const Remainder& remains, std::u16string_view original, std::size_t end) {
  std::size_t stop = end;
  if (end < original.size() && U16_IS_TRAIL(original[end]) &&
      (U16_IS_LEAD(remains[end - 1]) || U16_IS_LEAD(original[end - 1])))
    stop = end + 1;
  return isInert(codePointBefore(remains, stop)) && isInert(codePointBefore(original, stop));
}

}  // namespace

std::expected<Text, Failure> expected(const Text& original, std::int64_t location, std::int64_t length,
                                      const Text& text) {
  const auto n = static_cast<std::int64_t>(original.size());
  if (location < 0 || length < 0 || location > n || n - location < length) return std::unexpected(Failure::invalidRange);
  Text result = original;
  result.replace(static_cast<std::size_t>(location), static_cast<std::size_t>(length), text);
  return result;
}

bool containsInserted(const Text& text, const std::optional<Text>& observed) {
  if (!observed) return false;
  const Text wanted = compact(text);
  if (wanted.empty()) return false;
  // Both sides in NFC, then a literal search: canonically equivalent spellings
  // match, and a match covers whole composed characters (the text 'e' is not
  // found inside a precomposed 'é', whose letter is not what was typed).
  return LiteralSearch(nfc(wanted)).any(nfc(compact(*observed)), [](std::size_t) { return true; });
}

bool matchesIgnoringWhitespace(const Text& expected, const std::optional<Text>& observed) {
  return observed && canonicallyEqual(compact(*observed), compact(expected));
}

// Whether removing some literal occurrence of text leaves a value equal to
// original. Removing the occurrence at p leaves exactly original's code units
// when p <= prefix (the common prefix of observed and original) and
// p >= n - suffix (their common suffix). Any other removal leaves a text that
// parts from original at a known place; it can still be canonically
// equivalent to original, but only where a decomposable or combining
// character stands at that place, and only those few removals are compared
// in full. Same answer as removing each occurrence in turn and comparing,
// without rebuilding the field value per occurrence.
bool insertedSomewhere(const Text& original, const Text& text, const std::optional<Text>& observed) {
  if (!observed || text.empty()) return false;
  const std::u16string_view seen = *observed;
  if (seen.size() != original.size() + text.size()) return false;
  const std::size_t n = original.size();
  const std::size_t prefix =
      static_cast<std::size_t>(std::ranges::mismatch(original, seen).in1 - original.begin());
  const std::size_t suffix = static_cast<std::size_t>(
      std::ranges::mismatch(original | std::views::reverse, seen | std::views::reverse).in1 - original.rbegin());
  return LiteralSearch(text).any(seen, [&](std::size_t p) {
    const bool keepsPrefix = p <= prefix;
    const bool keepsSuffix = p + suffix >= n;
    if (keepsPrefix && keepsSuffix) return true;
    const Remainder remains{seen, p, text.size()};
    if (!keepsPrefix && partInertlyAt(remains, original, prefix)) return false;
    if (!keepsSuffix && partInertlyBefore(remains, original, n - suffix)) return false;
    return canonicallyEqual(remains.text(), original);
  });
}

bool insertedSomewhereIgnoringWhitespace(const Text& original, const Text& text,
                                         const std::optional<Text>& observed) {
  return observed && insertedSomewhere(compact(original), compact(text), compact(*observed));
}

platform::Range clampedSelection(std::int64_t location, std::int64_t length, std::int64_t within) {
  std::int64_t clampedLocation = location > 0 ? location : 0;
  if (clampedLocation > within) clampedLocation = within;
  std::int64_t clampedLength = length > 0 ? length : 0;
  if (clampedLength > within - clampedLocation) clampedLength = within - clampedLocation;
  return {clampedLocation, clampedLength};
}

bool confirmsReplacement(const Replacement& replacement) {
  return replacement.observed && canonicallyEqual(*replacement.observed, replacement.expected) &&
         replacement.before.occupiesSamePlace(replacement.after, replacement.sameWindow, true) &&
         replacement.selection && replacement.selection->location == replacement.expectedCaret &&
         replacement.selection->length == 0;
}

}  // namespace core::InsertionProof
