// The window number a capture finds for its field: the window server's list
// is searched in its order for an application window of the field's process
// within two points of the field's accessibility window.

#include <gtest/gtest.h>

#include <limits>

#include "native/SessionHarness.h"

namespace {

using nativetest::SessionHarness;
using nativetest::replyTo;
using base::Rect;
using platform::WindowInfo;
constexpr platform::WindowKind app = platform::WindowKind::application;
constexpr platform::WindowKind floating = platform::WindowKind::floating;

constexpr base::Pid pid = 100;
const Rect frame{{50, 60}, {800, 600}};  // the field's window, as the harness makes it

// The field's window shifted and resized by the given amounts: moved(2, -2, 2, -2) has its origin
// at (52, 58) and a size of 802 by 598, so it is two points off in all four measures.
Rect moved(double dx, double dy = 0, double dw = 0, double dh = 0) {
  return {{frame.origin.x + dx, frame.origin.y + dy}, {frame.size.width + dw, frame.size.height + dh}};
}

TEST(CaptureWindow, TheFirstFittingWindowOfTheListGivesTheNumber) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<WindowInfo> list;
    std::optional<std::uint32_t> expected;
  };
  // The numbers 11 and 12 tell which entry was taken. With the negative size the smaller edges are
  // 850 - 800 = 50 and 660 - 600 = 60, so that rectangle covers exactly the field's window. A
  // difference from NaN is NaN again and lies within no limit, so that entry has to be passed over
  // for the next one.
  const Case cases[] = {
      {"exact", {{11, pid, app, frame}}, 11},
      {"two fit: the first in list order", {{12, pid, app, moved(1)}, {11, pid, app, frame}}, 12},
      {"exactly two points off on every measure", {{11, pid, app, moved(2, -2, 2, -2)}}, 11},
      {"two and a half points off in x", {{11, pid, app, moved(2.5)}, {12, pid, app, moved(-2)}}, 12},
      {"two and a half points off in height", {{11, pid, app, moved(0, 0, 0, 2.5)}}, std::nullopt},
      {"another process", {{11, pid + 1, app, frame}}, std::nullopt},
      {"a floating window", {{11, pid, floating, frame}}, std::nullopt},
      {"a negative size counts from the smaller edge",
       {{11, pid, app, Rect{{850, 660}, {-800, -600}}}},
       11},
      {"bounds that are not numbers", {{11, pid, app, Rect{{nan, 60}, {800, 600}}}, {12, pid, app, frame}}, 12},
      {"a window without an owner is skipped", {{11, std::nullopt, app, frame}, {12, pid, app, frame}}, 12},
      {"an empty list", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new desktop, so no window or list entry of an earlier case can match.
    SessionHarness h;
    h.focusedField();
    // Only the entries of the case are listed.
    h.desk.application(pid)->windows().front()->onScreen = false;
    h.desk.windowServer.extra = c.list;
    // The capture has to succeed also where no entry fits; only the number is then absent.
    ASSERT_EQ(replyTo(h.send(R"({"id":"c","method":"capture"})"), "c")["ok"], true);
    ASSERT_TRUE(h.target());
    EXPECT_EQ(h.target()->windowNumber, c.expected);
    EXPECT_TRUE(h.target()->window) << "the accessibility window is kept either way";
  }
}

TEST(CaptureWindow, NoNumberWithoutAListOrWithAnEmptyFieldWindow) {
  struct Case {
    const char* name;
    bool unreadable;
    base::Size windowSize;
  };
  const Case cases[] = {
      {"the list cannot be had", true, frame.size},
      {"a window of width 0", false, {0, 600}},
      {"a window of height 0", false, {800, 0}},
  };
  // In the two size cases the list holds a window with the very bounds of the field's window, so
  // comparing bounds alone would find it. No number is expected all the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionHarness h;
    h.focusedField();
    sim::SimWindow& window = *h.desk.application(pid)->windows().front();
    window.frame.size = c.windowSize;  // the list shows the same bounds
    h.desk.windowServer.unreadable = c.unreadable;
    ASSERT_EQ(replyTo(h.send(R"({"id":"c","method":"capture"})"), "c")["ok"], true);
    ASSERT_TRUE(h.target());
    EXPECT_FALSE(h.target()->windowNumber);
  }
}

}  // namespace
