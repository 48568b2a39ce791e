/*
 * Decides whether two records describe one field that has not moved, by comparing process, role
 * and identifier exactly and the standardized frames within a tolerance.
 */
#include "core/capture/InsertionDestination.h"

#include <algorithm>
#include <cmath>

#include "base/geometry/StandardRect.h"

namespace core {

namespace {

// Strict: a difference of exactly one point is a move.
bool stays(double before, double after) { return std::fabs(before - after) < 1; }

}  // namespace

bool InsertionDestination::occupiesSamePlace(const InsertionDestination& other, bool sameWindow,
                                             bool growing) const {
  if (!sameWindow) return false;
  if (pid != other.pid || role != other.role) return false;
  if (identifier != other.identifier) return false;
  // Two absent identifiers count as equal, but two absent frames do not.
  if (!frame || !other.frame) return false;
  const base::Rect& a = *frame;
  const base::Rect& b = *other.frame;
  // Written as a negation so that a NaN width is refused too.
  if (!(base::StandardRect::width(a) > 0) || !(base::StandardRect::width(b) > 0)) return false;
  if (!base::StandardRect::isFinite(a) || !base::StandardRect::isFinite(b)) return false;
  if (!stays(base::StandardRect::minX(a), base::StandardRect::minX(b)) || !stays(base::StandardRect::width(a), base::StandardRect::width(b)))
    return false;
  double top = std::fabs(base::StandardRect::minY(a) - base::StandardRect::minY(b));
  double bottom = std::fabs(base::StandardRect::maxY(a) - base::StandardRect::maxY(b));
  // One edge must hold while the other may move any distance.
  if (growing) return std::min(top, bottom) < 1;
  // The height is tested as well because edge shifts can add up: 0.6 up and 0.6 down pass singly
  // but change it by 1.2.
  return top < 1 && bottom < 1 && stays(base::StandardRect::height(a), base::StandardRect::height(b));
}

}  // namespace core
