#pragma once
// Where a field is: process, role, identifier and frame.

#include <optional>

#include "base/Pid.h"
#include "base/geometry/Geometry.h"
#include "base/text/Text.h"

namespace core {

struct InsertionDestination {
  base::Pid pid = 0;
  base::Text role;
  std::optional<base::Text> identifier;
  std::optional<base::Rect> frame;

  // The same field in the same place, within strict one-point tolerances;
  // growing lets one vertical edge move.
  bool occupiesSamePlace(const InsertionDestination& other, bool sameWindow, bool growing) const;

  friend bool operator==(const InsertionDestination&, const InsertionDestination&) = default;
};

}  // namespace core
