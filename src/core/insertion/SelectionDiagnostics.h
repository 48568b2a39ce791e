/*
 * Holds plain values about a captured and a current selection, with optionals keeping an unknown
 * value apart from zero or false.
 */
#pragma once
// How the selection differed when an insertion refused it.

#include <cstdint>
#include <optional>

namespace core {

struct SelectionDiagnostics {
  struct Range {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  std::optional<bool> samePID;
  bool sameElement = false;
  std::int64_t axError = 0;
  // Picks the status text in detail() by itself; current is written independently of it.
  bool unavailable = false;
  std::optional<Range> captured;
  std::optional<Range> current;
  std::optional<std::int64_t> capturedValueLength;
  std::optional<std::int64_t> currentValueLength;

  friend bool operator==(const SelectionDiagnostics&, const SelectionDiagnostics&) = default;
};

}  // namespace core
