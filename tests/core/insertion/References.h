#pragma once
// Slow, plainly correct statements of the insertion proofs, for the tests and
// the fuzz target to compare the real rules with.

#include <memory>
#include <optional>
#include <string_view>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/unicode/Normalization.h"

namespace core::reference {

// Every cluster the break iterator finds, kept unless its first scalar has White_Space.
inline base::Text compact(std::u16string_view text) {
  static const std::unique_ptr<icu::BreakIterator> clusters = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  clusters->setText(source);
  base::Text out;
  for (int32_t start = clusters->first(), end = clusters->next(); end != icu::BreakIterator::DONE;
       start = end, end = clusters->next()) {
    if (!u_hasBinaryProperty(source.char32At(start), UCHAR_WHITE_SPACE))
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  return out;
}

// Remove each literal occurrence in turn; true when what remains equals original.
inline bool insertedSomewhere(const base::Text& original, const base::Text& text, const std::optional<base::Text>& observed) {
  if (!observed || text.empty()) return false;
  if (observed->size() != original.size() + text.size()) return false;
  std::size_t from = 0;
  while (observed->size() - text.size() >= from) {
    const std::size_t found = observed->find(text, from);
    if (found == base::Text::npos) return false;
    base::Text remains = *observed;
    remains.erase(found, text.size());
    if (base::canonicallyEqual(remains, original)) return true;
    from = found + 1;
  }
  return false;
}

}  // namespace core::reference
