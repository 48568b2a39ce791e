#pragma once
// The test desktop's X connection and main loop. Without the desktop the
// tests fail: they are the only check of the backend against a real server.

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

// gtest first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace windowstest {

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Serves the main loop until done() holds; false after the time is up.
  bool waitFor(const std::function<bool()>& done, double seconds = 10);
  // Asks the window manager to activate the window, as a pager does: it always obeys those.
  void activate(::Window window);
  ::Window activeWindow();
  // The managed windows.
  std::vector<::Window> clients();
  // The managed window of the process; None when it has none.
  ::Window windowOf(pid_t pid);
  // Where the client area of the window is, in root coordinates.
  XWindowAttributes attributes(::Window window);

  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<linuxdesktop::X11Connection> x11;
};

}  // namespace windowstest
