/*
 * Flattens selection diagnostics into one JSON object. Three entries are written every time; the
 * rest appear only when the diagnostics hold a value, so a reader must treat a missing key as
 * unknown, not as zero or false.
 */
#include "native/protocol/SelectionDetail.h"

namespace native {

Message selectionDetail(const core::SelectionDiagnostics& diagnostics) {
  Message entries = {
      {"sameElement", diagnostics.sameElement},
      {"selectionAXError", diagnostics.axError},
      {"selectionStatus", diagnostics.unavailable ? "unavailable" : "different"},
  };
  // Tests presence, not truth: a held false is still written.
  if (diagnostics.samePID) entries["samePID"] = *diagnostics.samePID;
  if (const auto& captured = diagnostics.captured) {
    entries["capturedSelectionLocation"] = captured->location;
    entries["capturedSelectionLength"] = captured->length;
  }
  if (const auto& current = diagnostics.current) {
    entries["currentSelectionLocation"] = current->location;
    entries["currentSelectionLength"] = current->length;
  }
  if (diagnostics.capturedValueLength) entries["capturedValueLength"] = *diagnostics.capturedValueLength;
  if (diagnostics.currentValueLength) entries["currentValueLength"] = *diagnostics.currentValueLength;
  return entries;
}

}  // namespace native
