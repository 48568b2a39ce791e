#include <algorithm>
#include <array>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include "core/insertion/InsertionProof.h"

// Walking a whole field value with the break iterator is several times too
// slow for the verification loop, so compact settles the common characters
// itself and hands the iterator only short spans. Every shortcut below follows
// from the segmentation rules, and the tests compare the result with the plain
// iterator walk.

namespace core::InsertionProof {

using base::Text;

namespace {

struct CodePoint {
  UChar32 value;
  std::size_t length;  // in code units
};

// A lone surrogate counts as the code point of its own value.
CodePoint codePointAt(std::u16string_view text, std::size_t i) {
  const char16_t lead = text[i];
  if (U16_IS_LEAD(lead) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
    return {U16_GET_SUPPLEMENTARY(lead, text[i + 1]), 2};
  return {lead, 1};
}

// The code point ending before i.
CodePoint codePointBefore(std::u16string_view text, std::size_t i) {
  const char16_t trail = text[i - 1];
  if (U16_IS_TRAIL(trail) && i >= 2 && U16_IS_LEAD(text[i - 2]))
    return {U16_GET_SUPPLEMENTARY(text[i - 2], trail), 2};
  return {trail, 1};
}

std::int32_t clusterBreak(UChar32 c) { return u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK); }

// Cluster-break class Other, Control or LF. No rule joins two such code
// points (CR is left out because of CR LF), so one with such neighbours is a
// cluster by itself, and no cluster crosses the boundary between two of them.
// Every code point before the combining marks at U+0300 but CR is of these
// classes. Lone surrogates are left to the iterator.
bool standsAlone(UChar32 c) {
  if (c < 0x300) return c != u'\r';
  if (U_IS_SURROGATE(c)) return false;
  const std::int32_t kind = clusterBreak(c);
  return kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_LF;
}

// Marks of class Extend join a preceding code point of class Other, and a
// code point that stands alone never joins them, unless a conjunct linker
// (always a virama, combining class 9) leads on to a consonant. Accents,
// variation selectors and skin tones thus need no iterator.
bool isMark(UChar32 c) { return clusterBreak(c) == U_GCB_EXTEND && u_getCombiningClass(c) != 9; }
bool takesMarks(UChar32 c) { return clusterBreak(c) == U_GCB_OTHER; }

// The end of the marks that start at from.
std::size_t marksEnd(std::u16string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size()) {
    const CodePoint c = codePointAt(text, i);
    if (!isMark(c.value)) break;
    i += c.length;
  }
  return i;
}

constexpr std::array<bool, 0x80> asciiWhiteSpace = [] {
  std::array<bool, 0x80> table{};
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[static_cast<std::size_t>(c)] = true;
  return table;
}();

bool isWhiteSpace(UChar32 c) { return c < 0x80 ? asciiWhiteSpace[static_cast<std::size_t>(c)] : u_isUWhiteSpace(c); }

// Creating an iterator costs far more than walking a short span with it.
icu::BreakIterator& clusterIterator() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  return *iterator;
}

// Writes the clusters of span that do not start with whitespace and returns
// the end of what it wrote. span starts and ends at boundaries no cluster
// crosses, so segmenting it alone gives the clusters of the whole text.
char16_t* writeClusters(std::u16string_view span, char16_t* out) {
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUChars(&text, span.data(), static_cast<int64_t>(span.size()), &status);
  icu::BreakIterator& clusters = clusterIterator();
  clusters.setText(&text, status);
  for (int32_t start = clusters.first(), end = clusters.next(); end != icu::BreakIterator::DONE;
       start = end, end = clusters.next()) {
    if (!isWhiteSpace(codePointAt(span, static_cast<std::size_t>(start)).value))
      out = std::copy(span.begin() + start, span.begin() + end, out);
  }
  utext_close(&text);
  return out;
}

// The end of the span for the iterator that starts at from: the next boundary
// between two code points that stand alone, or the end of the text.
std::size_t spanEnd(std::u16string_view text, std::size_t from) {
  bool afterStandingAlone = false;
  std::size_t i = from;
  while (i < text.size()) {
    const CodePoint c = codePointAt(text, i);
    const bool alone = standsAlone(c.value);
    if (alone && afterStandingAlone) break;
    afterStandingAlone = alone;
    i += c.length;
  }
  return i;
}

}  // namespace

Text compact(std::u16string_view text) {
  const std::size_t n = text.size();
  Text out;
  out.resize_and_overwrite(n, [&](char16_t* buffer, std::size_t) {
    char16_t* end = buffer;
    std::size_t i = 0;  // always a boundary no cluster crosses
    while (i < n) {
      // From run on, every code point has stood alone; the last of them may
      // still join what follows.
      const std::size_t run = i;
      while (i < n) {
        const char16_t unit = text[i];
        if (unit < 0x80 && unit != u'\r') {  // most prose: written without a branch
          *end = unit;
          end += !asciiWhiteSpace[unit];
          ++i;
          continue;
        }
        const CodePoint c = codePointAt(text, i);
        if (!standsAlone(c.value)) break;
        if (!isWhiteSpace(c.value)) end = std::copy_n(text.begin() + i, c.length, end);
        i += c.length;
      }
      if (i == n) break;
      std::size_t start = i;
      if (i > run) {
        // Take the last code point back: it may belong to i's cluster.
        const CodePoint last = codePointBefore(text, i);
        start = i - last.length;
        const bool written = !isWhiteSpace(last.value);
        if (takesMarks(last.value)) {
          const std::size_t marks = marksEnd(text, i);
          if (marks > i && (marks == n || standsAlone(codePointAt(text, marks).value))) {
            // The marks stay or go with the code point they belong to.
            if (written) end = std::copy(text.begin() + i, text.begin() + marks, end);
            i = marks;
            continue;
          }
        }
        if (written) end -= last.length;
      }
      // Let the iterator settle the span from start to the next boundary no
      // cluster crosses.
      const std::size_t stop = spanEnd(text, i);
      end = writeClusters(text.substr(start, stop - start), end);
      i = stop;
    }
    return static_cast<std::size_t>(end - buffer);
  });
  return out;
}

}  // namespace core::InsertionProof
