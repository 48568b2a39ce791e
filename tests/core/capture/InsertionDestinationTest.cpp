/*
 * Checks when two captured fields count as the same place. Window, process, role and identifier
 * must agree, and the frames must lie less than one point apart, except that the growing flag lets
 * either the top or the bottom edge move freely. A frame that is absent or cannot be measured does
 * not match even an identical one. The table cases copy one shared field, change the copy and
 * compare the two in both directions.
 */
#include "core/capture/InsertionDestination.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace core {
namespace {

using base::Rect;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Rect rect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

// The edges that the cases move: left 100, right 400, top 200, bottom 240.
const InsertionDestination field{.pid = 42, .role = u"AXTextArea", .identifier = u"message", .frame = rect(100, 200, 300, 40)};

// The rule compares two destinations alike whichever comes first.
void expectSamePlace(const InsertionDestination& a, const InsertionDestination& b, bool sameWindow, bool growing,
                     bool expected) {
  EXPECT_EQ(a.occupiesSamePlace(b, sameWindow, growing), expected);
  // Swapping the operands exposes a one-sided rule, such as one that lets just the second field
  // grow.
  EXPECT_EQ(b.occupiesSamePlace(a, sameWindow, growing), expected);
}

struct Case {
  const char* name;
  // Edits a copy of field in place, so a case states nothing but its difference.
  std::function<void(InsertionDestination&)> change;
  bool expected;
};

void expectCases(const std::vector<Case>& cases, bool growing) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionDestination other = field;
    c.change(other);
    expectSamePlace(field, other, true, growing, c.expected);
  }
}

void frameIs(InsertionDestination& d, Rect frame) { d.frame = frame; }

TEST(InsertionDestination, AnotherWindowIsAnotherPlace) {
  // A field compared with itself leaves the window flag as the one reason to refuse; the third
  // line proves that nothing else stood in the way.
  expectSamePlace(field, field, false, false, false);
  expectSamePlace(field, field, false, true, false);
  expectSamePlace(field, field, true, false, true);
}

TEST(InsertionDestination, SameFieldOfTheSameProcess) {
  // Growing is on, the looser frame rule, so a refusal comes from the changed property.
  expectCases(
      {
          {"other process", [](InsertionDestination& d) { d.pid = 43; }, false},
          {"other role", [](InsertionDestination& d) { d.role = u"AXTextField"; }, false},
          {"other identifier", [](InsertionDestination& d) { d.identifier = u"subject"; }, false},
          {"identifier lost", [](InsertionDestination& d) { d.identifier.reset(); }, false},
          {"frame lost", [](InsertionDestination& d) { d.frame.reset(); }, false},
      },
      true);
  // Two absent identifiers agree, while one lost identifier, as above, does not match a present
  // one. Frames differ in this: two absent frames still do not match.
  InsertionDestination anonymous = field;
  anonymous.identifier.reset();
  expectSamePlace(anonymous, anonymous, true, false, true);
  InsertionDestination nowhere = field;
  nowhere.frame.reset();
  expectSamePlace(nowhere, nowhere, true, true, false);
}

TEST(InsertionDestination, StillWithinOnePoint) {
  // The tolerance is strict, so a difference of exactly 1 fails. It also covers the height itself:
  // a top at 199.1 and a bottom at 240.9 are each off by 0.9, but the height of 41.8 is off by 1.8
  // and is refused.
  expectCases(
      {
          {"half a point right, 0.9 taller", [](auto& d) { frameIs(d, rect(100.5, 200, 300, 40.9)); }, true},
          {"exactly one point taller", [](auto& d) { frameIs(d, rect(100, 200, 300, 41)); }, false},
          {"exactly one point right", [](auto& d) { frameIs(d, rect(101, 200, 300, 40)); }, false},
          {"exactly one point wider", [](auto& d) { frameIs(d, rect(100, 200, 301, 40)); }, false},
          {"0.9 higher", [](auto& d) { frameIs(d, rect(100, 199.1, 300, 40)); }, true},
          {"0.9 higher, 0.9 lower: 1.8 taller", [](auto& d) { frameIs(d, rect(100, 199.1, 300, 41.8)); }, false},
          {"moved down a point", [](auto& d) { frameIs(d, rect(100, 201, 300, 40)); }, false},
          {"grown by 40", [](auto& d) { frameIs(d, rect(100, 200, 300, 80)); }, false},
          {"same frame drawn leftwards", [](auto& d) { frameIs(d, rect(400, 200, -300, 40)); }, true},
          {"same frame drawn upwards", [](auto& d) { frameIs(d, rect(100, 240, 300, -40)); }, true},
      },
      false);
}

TEST(InsertionDestination, GrowingLetsOneEdgeMove) {
  // One horizontal edge must stay within the tolerance while the other may go anywhere: a top at
  // 200.9 is off by 0.9, so the bottom may move from 240 to 260.9. Moving both edges by 1 fails
  // although the height is unchanged, and the width gets no such freedom.
  expectCases(
      {
          {"bottom moved by 40", [](auto& d) { frameIs(d, rect(100, 200, 300, 80)); }, true},
          {"top moved by 40", [](auto& d) { frameIs(d, rect(100, 160, 300, 80)); }, true},
          {"both edges moved by 2", [](auto& d) { frameIs(d, rect(100, 202, 300, 40)); }, false},
          {"both edges moved by exactly 1", [](auto& d) { frameIs(d, rect(100, 201, 300, 40)); }, false},
          {"top within 0.9, bottom moved", [](auto& d) { frameIs(d, rect(100, 200.9, 300, 60)); }, true},
          {"grown sideways", [](auto& d) { frameIs(d, rect(100, 200, 301, 80)); }, false},
      },
      true);
}

TEST(InsertionDestination, UnmeasurableFramesAreNeverTheSamePlace) {
  // Comparing a broken frame with itself shows that closeness is not enough. A zero width differs
  // from itself by 0, and an infinite height leaves the top edge in place, which growing would
  // otherwise accept.
  const std::vector<std::pair<const char*, Rect>> frames = {
      {"no width", rect(100, 200, 0, 40)},
      {"width not a number", rect(100, 200, nan, 40)},
      {"x infinite", rect(inf, 200, 300, 40)},
      {"y not a number", rect(100, nan, 300, 40)},
      {"height infinite", rect(100, 200, 300, inf)},
      {"height not a number", rect(100, 200, 300, nan)},
  };
  for (const auto& [name, frame] : frames) {
    SCOPED_TRACE(name);
    InsertionDestination broken = field;
    broken.frame = frame;
    expectSamePlace(broken, broken, true, true, false);
    expectSamePlace(broken, broken, true, false, false);
    expectSamePlace(field, broken, true, true, false);
  }
  // Widths of 0.5 and 0 are within the tolerance of each other, so the refusal comes from the zero
  // width alone.
  InsertionDestination narrow = field;
  narrow.frame = rect(100, 200, 0.5, 40);
  InsertionDestination collapsed = field;
  collapsed.frame = rect(100, 200, 0, 40);
  expectSamePlace(narrow, collapsed, true, false, false);
}

}  // namespace
}  // namespace core
