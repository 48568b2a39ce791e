/*
 * Gives each test its own X connection and main loop, with helpers that question the window
 * manager or send it requests. The requests take effect later, so a test follows them with
 * waitFor. Apart from waitFor the helpers need the connection that SetUp opens.
 */
#include "desktop/windows/DesktopTest.h"

#include "platform/linux/windows/Ewmh.h"

namespace windowstest {

void DesktopTest::SetUp() {
  x11 = linuxdesktop::X11Connection::open();
  ASSERT_NE(x11, nullptr) << "no X display: start the test desktop (tools/test-desktop.sh start) and eval its env";
}

bool DesktopTest::waitFor(const std::function<bool()>& done, double seconds) {
  return loop.runUntil(done, seconds);
}

void DesktopTest::activate(::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x11->atom("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: a pager
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x11->display(), x11->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x11->display());
}

::Window DesktopTest::activeWindow() { return linuxdesktop::Ewmh(x11->display()).activeWindow().value_or(None); }

std::vector<::Window> DesktopTest::clients() {
  return linuxdesktop::Ewmh(x11->display()).clientList().value_or(std::vector<::Window>{});
}

::Window DesktopTest::windowOf(pid_t pid) {
  linuxdesktop::Ewmh ewmh(x11->display());
  for (::Window window : clients())
    if (ewmh.pid(window) == pid) return window;
  return None;
}

XWindowAttributes DesktopTest::attributes(::Window window) {
  XWindowAttributes out{};
  XGetWindowAttributes(x11->display(), window, &out);
  ::Window child;
  // XGetWindowAttributes gives x and y relative to the parent, which is the decoration once the
  // window manager has reparented the window. The translation replaces them with root coordinates.
  XTranslateCoordinates(x11->display(), window, x11->root(), 0, 0, &out.x, &out.y, &child);
  return out;
}

}  // namespace windowstest
