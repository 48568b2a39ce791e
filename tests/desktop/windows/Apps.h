#pragma once
// The programs the window tests look at: the painted canvas
// (tests/desktop/apps/canvas.py) and Chromium with a fresh profile.

#include <filesystem>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "support/Subprocess.h"

namespace windowstest {

class CanvasApp {
 public:
  // A client area of width x height: red top left, green top right, blue
  // bottom left, white bottom right. flags: --dock, --above, --twin.
  CanvasApp(int width, int height, const std::vector<std::string>& flags = {});
  ~CanvasApp();

  bool ready() const { return window_ != None; }
  pid_t pid() const { return process_.pid(); }
  ::Window window() const { return window_; }
  // The second window of --twin.
  ::Window twin() const { return twin_; }
  // Puts the window's frame at x, y; true once the window manager did.
  bool move(int x, int y);
  bool iconify();

 private:
  testsupport::Subprocess process_;
  ::Window window_ = None;
  ::Window twin_ = None;
};

class Chromium {
 public:
  explicit Chromium(const std::string& page = "data:text/html,<textarea></textarea>");
  ~Chromium();

  pid_t pid() const { return process_.pid(); }

 private:
  std::filesystem::path profile_;
  testsupport::Subprocess process_;
};

}  // namespace windowstest
