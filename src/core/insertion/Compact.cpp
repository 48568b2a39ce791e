#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include "core/insertion/InsertionProof.h"

namespace core::InsertionProof {

namespace {

constexpr std::size_t none = std::u16string_view::npos;

// A unit of cluster-break class Other, Control or LF. No segmentation rule
// joins two such units (CR is left out because of CR LF), so one of them with
// such units on both sides is a grapheme cluster by itself. Everything else
// (surrogates, marks, joiners, Prepend, Hangul jamo, CR) goes through the
// break iterator. Walking a whole field value with the iterator alone is
// several times too slow for the verification loop.
bool standsAlone(char16_t unit) {
  if (unit < 0x80) return unit != u'\r';
  if (U16_IS_SURROGATE(unit)) return false;
  switch (u_getIntPropertyValue(unit, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_LF:
      return true;
    default:
      return false;
  }
}

bool isWhiteSpace(UChar32 c) {
  if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
  return u_isUWhiteSpace(c);
}

// Creating an iterator costs far more than walking a short span with it.
icu::BreakIterator& clusterIterator() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  return *iterator;
}

// Appends the clusters of span that do not start with whitespace. span starts
// and ends at cluster boundaries of the whole text, and clusters never look
// across such a boundary, so segmenting the span alone gives the same clusters.
void appendClusters(std::u16string_view span, Text& out) {
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUChars(&text, span.data(), static_cast<int64_t>(span.size()), &status);
  icu::BreakIterator& clusters = clusterIterator();
  clusters.setText(&text, status);
  const auto length = static_cast<int32_t>(span.size());
  for (int32_t start = clusters.first(), end = clusters.next(); end != icu::BreakIterator::DONE;
       start = end, end = clusters.next()) {
    UChar32 first = 0;
    int32_t at = start;
    U16_NEXT(span.data(), at, length, first);
    if (!isWhiteSpace(first)) out.append(span.substr(start, end - start));
  }
  utext_close(&text);
}

}  // namespace

Text compact(std::u16string_view text) {
  Text out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t unsettled = none;  // start of the units left to the break iterator
  bool before = true;            // the text's edges are boundaries
  bool here = n > 0 && standsAlone(text[0]);
  for (std::size_t i = 0; i < n; ++i) {
    const bool after = i + 1 == n || standsAlone(text[i + 1]);
    if (before && here && after) {
      if (unsettled != none) {
        appendClusters(text.substr(unsettled, i - unsettled), out);
        unsettled = none;
      }
      if (!isWhiteSpace(text[i])) out.push_back(text[i]);
    } else if (unsettled == none) {
      unsettled = i;
    }
    before = here;
    here = after;
  }
  if (unsettled != none) appendClusters(text.substr(unsettled), out);
  return out;
}

}  // namespace core::InsertionProof
