#include "core/capture/InsertionDestination.h"

#include <algorithm>
#include <cmath>

#include "core/capture/StandardRect.h"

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
  if (!frame || !other.frame) return false;
  const platform::Rect& a = *frame;
  const platform::Rect& b = *other.frame;
  if (!(StandardRect::width(a) > 0) || !(StandardRect::width(b) > 0)) return false;
  if (!StandardRect::isFinite(a) || !StandardRect::isFinite(b)) return false;
  if (!stays(StandardRect::minX(a), StandardRect::minX(b)) || !stays(StandardRect::width(a), StandardRect::width(b)))
    return false;
  double top = std::fabs(StandardRect::minY(a) - StandardRect::minY(b));
  double bottom = std::fabs(StandardRect::maxY(a) - StandardRect::maxY(b));
  if (growing) return std::min(top, bottom) < 1;
  return top < 1 && bottom < 1 && stays(StandardRect::height(a), StandardRect::height(b));
}

}  // namespace core
