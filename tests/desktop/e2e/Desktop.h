#pragma once
// The test desktop as the end-to-end tests see it, independently of the
// program under test: the active window from X11 (EWMH), keys pressed
// through XTest, other programs run to completion, and the test apps of
// tests/desktop/apps driven over their standard input.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/FieldsApp.h"
#include "support/NativeSession.h"
#include "support/Subprocess.h"

namespace e2e {

using testsupport::Json;

// Fails the current test (fatally) when the test desktop is not there.
void requireTestDesktop();

// The program under test, on the real desktop.
testsupport::NativeSession startNative();

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct ActiveWindow {
  pid_t pid = 0;
  Rect client;  // in root coordinates
  Rect framed;  // with the window manager's frame (_NET_FRAME_EXTENTS)
  std::string wmClass;  // the class part of WM_CLASS
  std::string title;    // _NET_WM_NAME
};
std::optional<ActiveWindow> activeWindow();
// Waits until the active window belongs to pid (and, when given, has that title).
std::optional<ActiveWindow> waitForActiveWindow(pid_t pid, const std::optional<std::string>& title = std::nullopt,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits until no window is active (the last one closed).
bool waitForNoActiveWindow(std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs a program to its end; its standard output, or absent when it failed.
std::optional<std::string> run(const std::vector<std::string>& argv);

// Keys by keysym name ("Control_R", "space", "v") as XTest events, as
// xdotool sends them, but exactly the key named: xdotool adds modifiers to
// some (Control_L to Control_R) and reads small keycodes as digits.
void keyDown(const std::string& keysym);
void keyUp(const std::string& keysym);
void tapKey(const std::string& keysym);

// A script of tests/desktop/apps that prints a line starting with "ready"
// once it is up and then answers one line per command line; "quit" ends it.
class ScriptApp {
 public:
  // arguments: the script's file name in tests/desktop/apps, then its arguments.
  explicit ScriptApp(std::vector<std::string> arguments);
  ~ScriptApp();
  ScriptApp(const ScriptApp&) = delete;
  ScriptApp& operator=(const ScriptApp&) = delete;

  bool ready() const { return ready_; }
  pid_t pid() const { return process_.pid(); }
  std::string ask(const std::string& line);

 private:
  testsupport::Subprocess process_;
  bool ready_ = false;
};

// An insert reply in one word: its "verification", or "error/check" for a refusal.
std::string outcomeOf(const Json& reply);

// The capture token: an upper-case version 4 UUID.
bool isCaptureToken(const Json& value);

// What the app reads from its field once it equals expected, or at the
// timeout whatever it holds then.
std::string waitForField(testsupport::FieldsApp& app, const std::string& field, const std::string& expected,
                         std::chrono::milliseconds timeout = std::chrono::seconds(3));

// Every end-to-end test needs the test desktop: without it, it fails.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { requireTestDesktop(); }
};

}  // namespace e2e
