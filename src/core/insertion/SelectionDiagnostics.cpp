/*
 * Flattens the diagnostics into one JSON object, in which an absent optional leaves out its keys
 * instead of writing null.
 */
#include "core/insertion/SelectionDiagnostics.h"

namespace core {

nlohmann::json SelectionDiagnostics::detail() const {
  // These entries are present every time; the status says "different" whenever unavailable is
  // false, without comparing the two ranges.
  nlohmann::json entries = {
      {"sameElement", sameElement},
      {"selectionAXError", axError},
      {"selectionStatus", unavailable ? "unavailable" : "different"},
  };
  if (samePID) entries["samePID"] = *samePID;
  if (captured) {
    entries["capturedSelectionLocation"] = captured->location;
    entries["capturedSelectionLength"] = captured->length;
  }
  if (current) {
    entries["currentSelectionLocation"] = current->location;
    entries["currentSelectionLength"] = current->length;
  }
  if (capturedValueLength) entries["capturedValueLength"] = *capturedValueLength;
  if (currentValueLength) entries["currentValueLength"] = *currentValueLength;
  return entries;
}

}  // namespace core
