/*
 * Brings text to ICU's NFC form and compares texts by it, skipping the normalization where a
 * cheaper test settles the matter.
 */
#include "base/unicode/Normalization.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace base {

namespace {

const icu::Normalizer2& nfcNormalizer() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  return *normalizer;
}

// Borrows the caller's units without copying, so the result must not outlive text; false says that
// no terminating null is promised.
icu::UnicodeString alias(std::u16string_view text) {
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

Text nfc(std::u16string_view text) {
  const icu::Normalizer2& normalizer = nfcNormalizer();
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString source = alias(text);
  if (normalizer.isNormalized(source, status) && U_SUCCESS(status)) return Text(text);
  // ICU calls do nothing when handed a failed status, so a failure of the check must be cleared
  // first.
  status = U_ZERO_ERROR;
  icu::UnicodeString normalized = normalizer.normalize(source, status);
  return Text(normalized.getBuffer(), static_cast<std::size_t>(normalized.length()));
}

bool canonicallyEqual(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  return nfc(a) == nfc(b);
}

}  // namespace base
