/*
 * Turns raw accessibility reads into one record of a field, leaving the terminal and password
 * rules to InsertionTargetPolicy. readSteady first requires the repeated reads to agree, then
 * passes one of each to read, which refuses failed reads and gives missing ones defaults.
 */
#include "core/capture/InsertionFieldKind.h"

#include <algorithm>

#include "core/capture/InsertionTargetPolicy.h"

namespace core {

using base::Text;

namespace {

// Equality covers the outcome as well as the payload, so a missing read differs from an empty
// text. Reads that all failed do agree here; it is read that turns them away.
template <class T>
bool steady(const std::vector<AXRead<T>>& reads) {
  return std::ranges::all_of(reads, [&](const AXRead<T>& read) { return read == reads.front(); });
}

}  // namespace

std::optional<InsertionFieldKind> InsertionFieldKind::read(const AXRead<Text>& role, const AXRead<Text>& subrole,
                                                           const AXRead<Text>& description,
                                                           const AXRead<bool>& settable,
                                                           const AXRead<std::vector<Text>>& classes,
                                                           const AXRead<Text>& identifier) {
  // Failed means unknown and spoils the whole record, while missing is an answer and goes on to
  // the defaults below.
  if (role.isFailed() || subrole.isFailed() || description.isFailed() || settable.isFailed() ||
      classes.isFailed() || identifier.isFailed())
    return std::nullopt;
  // A missing role stays absent in the record but reaches the terminal test as the empty text,
  // which that test rejects. Missing settable becomes false and missing classes an empty list.
  return InsertionFieldKind{
      .role = role.value(),
      .terminal = InsertionTargetPolicy::isTerminalInput(role.value().value_or(Text()), subrole.value(),
                                                         description.value()),
      .secure = InsertionTargetPolicy::isSecure(subrole.value()),
      .settable = settable.value().value_or(false),
      .classes = classes.value().value_or(std::vector<Text>()),
      .identifier = identifier.value(),
  };
}

std::optional<InsertionFieldKind> InsertionFieldKind::readSteady(const std::vector<AXRead<Text>>& roles,
                                                                 const std::vector<AXRead<Text>>& subroles,
                                                                 const std::vector<AXRead<Text>>& descriptions,
                                                                 const AXRead<bool>& settable,
                                                                 const AXRead<std::vector<Text>>& classes,
                                                                 const AXRead<Text>& identifier) {
  if (roles.empty() || subroles.empty() || descriptions.empty()) return std::nullopt;
  if (!steady(roles) || !steady(subroles) || !steady(descriptions)) return std::nullopt;
  // After the agreement test the first read stands for all of its list. The last three arguments
  // were read once, so nothing vouches for their steadiness.
  return read(roles.front(), subroles.front(), descriptions.front(), settable, classes, identifier);
}

}  // namespace core
