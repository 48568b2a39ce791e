// The proofs that look for the inserted text inside the observed value.

#include <algorithm>
#include <cstring>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/utf16.h>

#include "base/unicode/Normalization.h"
#include "core/insertion/InsertionProof.h"

namespace core::InsertionProof {

using base::Text;

namespace {

// Every literal occurrence of a needle, overlapping ones included, in time
// linear in both lengths (Knuth-Morris-Pratt): a field value and a text may
// both hold 100000 code units, and naive searches over periodic texts are
// quadratic (so is the standard library's Boyer-Moore set-up).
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

// Whole blocks by memcmp first: many times faster than unit by unit.
constexpr std::size_t block = 256;

std::size_t commonPrefix(std::u16string_view a, std::u16string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i + block <= limit && std::memcmp(a.data() + i, b.data() + i, block * sizeof(char16_t)) == 0) i += block;
  while (i < limit && a[i] == b[i]) ++i;
  return i;
}

std::size_t commonSuffix(std::u16string_view a, std::u16string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  const auto tail = [](std::u16string_view s, std::size_t i) { return s.data() + s.size() - i; };
  std::size_t i = 0;
  while (i + block <= limit &&
         std::memcmp(tail(a, i + block), tail(b, i + block), block * sizeof(char16_t)) == 0)
    i += block;
  while (i < limit && *tail(a, i + 1) == *tail(b, i + 1)) ++i;
  return i;
}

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

const icu::Normalizer2& nfd() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* normalizer = icu::Normalizer2::getNFDInstance(status);
  return *normalizer;
}

// No decomposition and combining class 0: the character stands in the
// decomposed form exactly where it stands in the text, and nothing is
// reordered across it.
bool isInert(UChar32 c) { return nfd().isInert(c); }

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

Text decomposed(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  const icu::UnicodeString result = nfd().normalize(source, status);
  return Text(result.getBuffer(), static_cast<std::size_t>(result.length()));
}

// Nothing before i is reordered or combined with what follows it, so the
// decomposed form of text is that of text[0, i) followed by that of the rest.
bool splitsCleanly(std::u16string_view text, std::size_t i) {
  if (i == 0 || i == text.size()) return true;
  return !U16_IS_TRAIL(text[i]) && nfd().hasBoundaryBefore(codePointAt(text, i));
}

std::size_t cleanSplitFrom(std::u16string_view text, std::size_t i) {
  while (!splitsCleanly(text, i)) ++i;
  return i;
}

std::size_t cleanSplitUpTo(std::u16string_view text, std::size_t i) {
  while (!splitsCleanly(text, i)) --i;
  return i;
}

// The common prefix of the decomposed forms of a and b. Leading parts twice
// as long each time, cut where they split cleanly, are decomposed until they
// part or one of them is whole: texts that differ early cost little.
std::size_t decomposedCommonPrefix(std::u16string_view a, std::u16string_view b) {
  for (std::size_t length = 64;; length *= 2) {
    const std::size_t aEnd = cleanSplitFrom(a, std::min(length, a.size()));
    const std::size_t bEnd = cleanSplitFrom(b, std::min(length, b.size()));
    const Text aForm = decomposed(a.substr(0, aEnd));
    const Text bForm = decomposed(b.substr(0, bEnd));
    const std::size_t common = commonPrefix(aForm, bForm);
    if ((common < aForm.size() && common < bForm.size()) || (common == aForm.size() && aEnd == a.size()) ||
        (common == bForm.size() && bEnd == b.size()))
      return common;
  }
}

// The same from the end.
std::size_t decomposedCommonSuffix(std::u16string_view a, std::u16string_view b) {
  for (std::size_t length = 64;; length *= 2) {
    const std::size_t aStart = cleanSplitUpTo(a, a.size() - std::min(length, a.size()));
    const std::size_t bStart = cleanSplitUpTo(b, b.size() - std::min(length, b.size()));
    const Text aForm = decomposed(a.substr(aStart));
    const Text bForm = decomposed(b.substr(bStart));
    const std::size_t common = commonSuffix(aForm, bForm);
    if ((common < aForm.size() && common < bForm.size()) || (common == aForm.size() && aStart == 0) ||
        (common == bForm.size() && bStart == 0))
      return common;
  }
}

std::size_t decomposedLength(UChar32 c) {
  icu::UnicodeString decomposition;
  return nfd().getDecomposition(c, decomposition) ? static_cast<std::size_t>(decomposition.length())
                                                  : static_cast<std::size_t>(U16_LENGTH(c));
}

// The decomposed length of text[from, i), for i that only grow. Counting
// stops once the length is past limit: it then stays past it.
class DecomposedLength {
 public:
  DecomposedLength(std::u16string_view text, std::size_t from) : text_(text), at_(from) {}

  std::size_t before(std::size_t i, std::size_t limit = SIZE_MAX) {
    while (at_ < i && length_ <= limit) {
      if (text_[at_] < 0xC0) {  // nothing decomposes below U+00C0
        ++length_;
        ++at_;
        continue;
      }
      const UChar32 c = codePointAt(text_, at_);
      length_ += decomposedLength(c);
      at_ += static_cast<std::size_t>(U16_LENGTH(c));
    }
    return length_;
  }

 private:
  std::u16string_view text_;
  std::size_t at_;
  std::size_t length_ = 0;
};

// Removals compared with original in decomposed form (NFD), where canonical
// equivalence is code-unit equality. A removal whose two edges split cleanly
// leaves the decomposed observed value with the text's decomposed form cut
// out: it restores original when the lengths add up and its edges lie within
// the decomposed common prefix and suffix of the two values. Only a removal
// that cuts into a combining sequence is rebuilt and compared in full.
//
// The values agree literally up to a clean split `first` and from a clean
// split `last` of original (`last + width` of observed), so nothing outside
// that middle is decomposed or counted: the decomposed forms are compared only
// from first and up to last, as far as they agree, and the decomposed lengths
// of a removal's edges are counted from first, or from the first removal.
// Removals must be offered in ascending order.
class DecomposedRemovals {
 public:
  DecomposedRemovals(std::u16string_view observed, std::u16string_view original, std::u16string_view text,
                     std::size_t prefix, std::size_t suffix)
      : observed_(observed),
        original_(original),
        width_(text.size()),
        first_(sharedSplitUpTo(std::min(prefix, original.size() - suffix))),
        last_(sharedSplitFrom(original.size() - suffix)),
        head_(observed, first_) {
    const std::size_t observedLast = last_ + width_;
    lengthsAgree_ = DecomposedLength(text, 0).before(width_) + DecomposedLength(original, first_).before(last_) ==
                    DecomposedLength(observed, first_).before(observedLast);
    prefixPastFirst_ = decomposedCommonPrefix(original.substr(first_), observed.substr(first_));
    suffixBeforeLast_ = decomposedCommonSuffix(original.substr(0, last_), observed.substr(0, observedLast));
  }

  bool restores(std::size_t at) {
    const std::size_t end = at + width_;
    if (!splitsCleanly(observed_, at) || !splitsCleanly(observed_, end))
      return base::canonicallyEqual(Remainder{observed_, at, width_}.text(), original_);
    if (!lengthsAgree_) return false;
    if (at > first_ && head_.before(at, prefixPastFirst_) > prefixPastFirst_) return false;
    const std::size_t observedLast = last_ + width_;
    if (end >= observedLast) return true;
    if (!tail_) {
      tail_.emplace(observed_, end);
      tailFromFirstEnd_ = DecomposedLength(observed_, end).before(observedLast);
    }
    return tailFromFirstEnd_ - tail_->before(end) <= suffixBeforeLast_;
  }

 private:
  // The last split of original at or before i that is clean in observed too;
  // the two values agree literally up to i.
  std::size_t sharedSplitUpTo(std::size_t i) const {
    while (!splitsCleanly(original_, i) || !splitsCleanly(observed_, i)) --i;
    return i;
  }

  // The first split of original at or after i that is clean in observed too,
  // width further on; the two values agree literally from there.
  std::size_t sharedSplitFrom(std::size_t i) const {
    while (!splitsCleanly(original_, i) || !splitsCleanly(observed_, i + width_)) ++i;
    return i;
  }

  std::u16string_view observed_;
  std::u16string_view original_;
  std::size_t width_;
  std::size_t first_;
  std::size_t last_;
  DecomposedLength head_;  // from first up to the removal
  bool lengthsAgree_ = false;
  std::size_t prefixPastFirst_ = 0;   // of the decomposed forms from first
  std::size_t suffixBeforeLast_ = 0;  // of the decomposed forms up to last
  std::optional<DecomposedLength> tail_;  // from the first removal's end up to the removal's end
  std::size_t tailFromFirstEnd_ = 0;      // the decomposed length from the first removal's end to last
};

}  // namespace

bool containsInserted(const Text& text, const std::optional<Text>& observed) {
  if (!observed) return false;
  const Text wanted = compact(text);
  if (wanted.empty()) return false;
  // Both sides in NFC, then a literal search: canonically equivalent spellings
  // match, and a match covers whole composed characters (the text 'e' is not
  // found inside a precomposed 'é', whose letter is not what was typed).
  return LiteralSearch(base::nfc(wanted)).any(base::nfc(compact(*observed)), [](std::size_t) { return true; });
}

// The same answer as removing each occurrence in turn and comparing what
// remains with original, without rebuilding the field value per occurrence.
//
// Removing the occurrence at p leaves exactly original's code units when
// p <= prefix (the common prefix of observed and original) and p >= n - suffix
// (their common suffix). Any other removal leaves a text that parts from
// original at prefix or before n - suffix; it can still be canonically
// equivalent, but only where a character there is decomposable or combining,
// and only then is it compared in decomposed form. For removals from
// prefix + 2 on, or up to n - suffix - 2, those places read the same whatever
// p is, so one look settles all of them and the search shrinks to the window
// between.
bool insertedSomewhere(const Text& original, const Text& text, const std::optional<Text>& observed) {
  if (!observed || text.empty()) return false;
  const std::u16string_view seen = *observed;
  const std::size_t n = original.size();
  const std::size_t m = text.size();
  if (seen.size() != n + m) return false;
  const std::size_t prefix = commonPrefix(original, seen);
  const std::size_t suffix = commonSuffix(original, seen);
  std::optional<DecomposedRemovals> decomposedRemovals;  // built for the first removal that needs it
  const auto restores = [&](std::size_t p) {
    const bool keepsPrefix = p <= prefix;
    const bool keepsSuffix = p + suffix >= n;
    if (keepsPrefix && keepsSuffix) return true;
    const Remainder remains{seen, p, m};
    if (!keepsPrefix && partInertlyAt(remains, original, prefix)) return false;
    if (!keepsSuffix && partInertlyBefore(remains, original, n - suffix)) return false;
    if (!decomposedRemovals) decomposedRemovals.emplace(seen, original, text, prefix, suffix);
    return decomposedRemovals->restores(p);
  };
  std::size_t from = 0;
  std::size_t to = n;  // the removals left to try, both included
  const Remainder farAfter{seen, n, m};  // reads like any removal from prefix + 2 on
  const Remainder farBefore{seen, 0, m};  // reads like any removal up to n - suffix - 2
  if (prefix + 2 > n || partInertlyAt(farAfter, original, prefix)) to = std::min(n, prefix + 1);
  if (suffix + 2 > n || partInertlyBefore(farBefore, original, n - suffix)) from = suffix + 1 > n ? 0 : n - suffix - 1;
  if (from > to) return false;
  return LiteralSearch(text).any(seen.substr(from, to - from + m), [&](std::size_t p) { return restores(from + p); });
}

}  // namespace core::InsertionProof
