/*
 * Reads the active window, its owner and its geometry straight from the X server, and prints
 * geometry values for gtest's failure messages. Both window queries start from activeWindowId over
 * one shared connection, and a missing display or active window comes out as nullopt, not as a
 * failure. requireTestDesktop is what turns a missing display into a failed test. focusedOf goes
 * another way, polling the accessibility service on the fixture's own loop.
 */
#include "TestDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

#include "platform/shared/session/X11Connection.h"
#include "support/TestDesktopVariables.h"

namespace base {

void PrintTo(const Range& range, std::ostream* out) {
  *out << "Range{" << range.location << ", " << range.length << "}";
}
void PrintTo(const Point& point, std::ostream* out) { *out << "Point{" << point.x << ", " << point.y << "}"; }
void PrintTo(const Size& size, std::ostream* out) { *out << "Size{" << size.width << ", " << size.height << "}"; }
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "Rect{";
  PrintTo(rect.origin, out);
  *out << ", ";
  PrintTo(rect.size, out);
  *out << "}";
}

}  // namespace base

namespace axtest {

namespace {

linuxdesktop::X11Connection* x11() {
  // Opened on the first call and kept until exit. A null result is kept too, so later calls don't
  // try again.
  static std::unique_ptr<linuxdesktop::X11Connection> connection = linuxdesktop::X11Connection::open();
  return connection.get();
}

std::optional<::Window> activeWindowId() {
  linuxdesktop::X11Connection* connection = x11();
  if (connection == nullptr) return std::nullopt;
  auto active = connection->cardinals(connection->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // Window 0 is X's None: the property can exist while nothing is active.
  if (!active || active->empty() || active->front() == 0) return std::nullopt;
  return static_cast<::Window>(active->front());
}

}  // namespace

void requireTestDesktop() {
  testsupport::requireTestDesktopVariables();
  // A fatal assertion returns only from the function it stands in, so its outcome has to be
  // checked here.
  if (testing::Test::HasFatalFailure()) return;
  ASSERT_NE(x11(), nullptr) << "no X display";
}

std::optional<base::Pid> frontmostPid() {
  std::optional<::Window> window = activeWindowId();
  if (!window) return std::nullopt;
  // x11() can't be null here, since activeWindowId gave a window.
  auto pid = x11()->cardinals(*window, "_NET_WM_PID", XA_CARDINAL);
  if (!pid || pid->empty()) return std::nullopt;
  return static_cast<base::Pid>(pid->front());
}

std::optional<ActiveWindow> activeWindow() {
  std::optional<::Window> window = activeWindowId();
  if (!window) return std::nullopt;
  Display* display = x11()->display();
  ::Window root = 0, child = 0;
  int x = 0, y = 0, rootX = 0, rootY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // x and y are relative to the parent, which may be the window manager's frame, so the window's
  // own 0,0 is translated to root coordinates instead. The first call also fills in root, which
  // the second needs.
  if (!XGetGeometry(display, *window, &root, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(display, *window, root, 0, 0, &rootX, &rootY, &child)) {
    return std::nullopt;
  }
  ActiveWindow geometry;
  geometry.client = {{static_cast<double>(rootX), static_cast<double>(rootY)},
                     {static_cast<double>(width), static_cast<double>(height)}};
  geometry.framed = geometry.client;
  auto extents = x11()->cardinals(*window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (extents && extents->size() == 4) {
    // The property's order is left, right, top, bottom. With extents 2, 2, 30, 2, a 400x300 client
    // at 100,100 is framed at 98,70 with size 404x332.
    auto left = static_cast<double>((*extents)[0]), right = static_cast<double>((*extents)[1]);
    auto top = static_cast<double>((*extents)[2]), bottom = static_cast<double>((*extents)[3]);
    geometry.framed = {{rootX - left, rootY - top}, {width + left + right, height + top + bottom}};
  }
  return geometry;
}

std::optional<platform::Element> AccessibilityTest::focusedOf(base::Pid pid) {
  platform::Element application = ax.application(pid);
  std::optional<platform::Element> focused;
  // The predicate stores what it reads, so focused holds the last attempt: the element, or nullopt
  // after five seconds without one.
  loop.runUntil([&] { return (focused = element(application, platform::Attribute::focusedElement)).has_value(); }, 5.0);
  return focused;
}

}  // namespace axtest
