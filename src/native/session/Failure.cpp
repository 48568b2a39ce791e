/*
 * Gives every error an insertion can end with a short text name. The session's own failures go
 * through a switch, and a visitor picks the matching naming function for whichever type the error
 * variant holds.
 */
#include "native/session/Failure.h"

namespace native {

std::string_view name(Failure failure) {
  switch (failure) {
    case Failure::permissionRequired: return "permissionRequired";
    case Failure::noInput: return "noInput";
    case Failure::secureInput: return "secureInput";
    case Failure::unsupportedInput: return "unsupportedInput";
    case Failure::targetChanged: return "targetChanged";
    case Failure::insertionFailed: return "insertionFailed";
    case Failure::eventTapUnavailable: return "eventTapUnavailable";
    case Failure::invalidCommand: return "invalidCommand";
    case Failure::screenUnavailable: return "screenUnavailable";
    case Failure::dictionaryUnavailable: return "dictionaryUnavailable";
  }
  // Reached only by a value outside the enumeration, which is reported as an invalid command
  // instead of being undefined.
  return "invalidCommand";
}

namespace {

// Holds one overload per alternative of Error, so a type added to the variant needs one here too.
// Overloads with an unnamed parameter give a single name to every value of their type, so
// distinctions within that type are lost.
struct ErrorName {
  std::string_view operator()(Failure failure) const { return name(failure); }
  std::string_view operator()(const InsertionError& error) const { return name(error.failure); }
  std::string_view operator()(core::InsertionGuard::Failure failure) const { return core::InsertionGuard::text(failure); }
  std::string_view operator()(core::InsertionProof::Failure) const { return "invalidRange"; }
  std::string_view operator()(core::BrowserInsertionPolicy::Failure) const { return "unsupportedControlCharacter"; }
  std::string_view operator()(core::SubmissionGuard::Failure) const { return "unverifiedTarget"; }
  std::string_view operator()(TemporaryPasteboard::Failure failure) const {
    return TemporaryPasteboard::name(failure);
  }
};

}  // namespace

std::string_view errorName(const Error& error) { return std::visit(ErrorName{}, error); }

}  // namespace native
