#pragma once
// The session's failures and the errors an insertion can end with.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "core/insertion/SelectionDiagnostics.h"
#include "core/insertion/SubmissionGuard.h"
#include "native/clipboard/TemporaryPasteboard.h"
#include "native/session/Check.h"

namespace native {

// Written on the wire by name.
enum class Failure {
  permissionRequired,
  noInput,
  secureInput,
  unsupportedInput,
  targetChanged,
  insertionFailed,
  eventTapUnavailable,
  invalidCommand,
  // The methods' own: no screenshot of the target, no dictionary for readings.
  screenUnavailable,
  dictionaryUnavailable,
};
std::string_view name(Failure failure);

// A refusal inside an insertion, naming the test that refused.
struct InsertionError {
  struct Observation {
    bool valueReadable = false;
    bool valueChanged = false;
    bool containsText = false;
    std::int64_t lengthDelta = 0;
    std::int64_t waitedMs = 0;
    friend bool operator==(const Observation&, const Observation&) = default;
  };

  Failure failure = Failure::targetChanged;
  Check check = Check::other;
  std::optional<Observation> observed;
  std::optional<core::SelectionDiagnostics> selection;
  // A paste that the target had not fetched when the insertion ended: it may
  // still paste, and gets the text (kept) or whatever the clipboard holds (unguarded).
  std::optional<platform::PasteFetch> latePaste;
};

// Any error an insertion can end with.
using Error = std::variant<Failure, InsertionError, core::InsertionGuard::Failure, core::InsertionProof::Failure,
                           core::BrowserInsertionPolicy::Failure, core::SubmissionGuard::Failure,
                           TemporaryPasteboard::Failure>;

// The name of the error's case ("emptyText", "unverifiedTarget", ...); an
// InsertionError is named by its failure.
std::string_view errorName(const Error& error);

template <class T>
using Result = std::expected<T, Error>;

inline InsertionError insertionError(Failure failure, Check check) {
  return InsertionError{failure, check, std::nullopt, std::nullopt, std::nullopt};
}

}  // namespace native
