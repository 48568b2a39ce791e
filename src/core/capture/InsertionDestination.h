#pragma once
// Where a field is: process, role, identifier and frame.

#include <optional>

#include "core/text/Text.h"
#include "platform/Accessibility.h"

namespace core {

struct InsertionDestination {
  platform::Pid pid = 0;
  Text role;
  std::optional<Text> identifier;
  std::optional<platform::Rect> frame;

  // The same field in the same place, within strict one-point tolerances;
  // growing lets one vertical edge move.
  bool occupiesSamePlace(const InsertionDestination& other, bool sameWindow, bool growing) const;

  friend bool operator==(const InsertionDestination&, const InsertionDestination&) = default;
};

}  // namespace core
