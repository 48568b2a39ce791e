/*
 * Observes and drives the X11 desktop for the tests, and runs helper programs. Window queries and
 * fake key events share one lazily opened display connection, while run and ScriptApp work with
 * child processes over pipes. The waiting functions poll these queries until a deadline on the
 * steady clock and report a timeout through their return value, leaving the verdict to the test.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "support/TestDesktopVariables.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Opened on first use and kept for the whole process. A failed open is remembered as null and not
// tried again, which requireTestDesktop turns into a test failure.
Display* display() {
  static Display* opened = [] {
    // Windows come and go under the tests' feet: a request about one that is
    // gone fails, and that is all (Xlib's default handler would exit).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return XOpenDisplay(nullptr);
  }();
  return opened;
}

// Gives at most 64 values, and none when the property is missing, has another type or its window
// is gone. Xlib delivers format 32 items as longs, even where a long has 64 bits, hence the cast.
std::vector<unsigned long> cardinals(::Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display(), window, XInternAtom(display(), name, False), 0, 64, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    auto* longs = reinterpret_cast<unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The length counts 32-bit units, so up to 16384 bytes are read. A missing property gives an empty
// string.
std::string utf8Property(::Window window, const char* name) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(display(), window, XInternAtom(display(), name, False), 0, 4096, False,
                         XInternAtom(display(), "UTF8_STRING", False), &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 8) {
    value.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return value;
}

// Gives 0 for an unknown name, a key absent from the keyboard mapping or a missing display; real X
// keycodes start at 8.
unsigned keycode(const std::string& keysym) {
  KeySym symbol = XStringToKeysym(keysym.c_str());
  return symbol == NoSymbol || display() == nullptr ? 0 : XKeysymToKeycode(display(), symbol);
}

void fakeKey(const std::string& keysym, bool down) {
  unsigned code = keycode(keysym);
  ASSERT_NE(code, 0u) << "no keycode for " << keysym;
  ASSERT_TRUE(XTestFakeKeyEvent(display(), code, down ? True : False, CurrentTime));
  // Makes the server process the event before the next step, so keys arrive in the order of the
  // calls.
  XSync(display(), False);
}

}  // namespace

void requireTestDesktop() {
  testsupport::requireTestDesktopVariables();
  // A fatal assertion only leaves the function it stands in, so a failure in the call above has to
  // be looked up here to stop.
  if (testing::Test::HasFatalFailure()) return;
  ASSERT_NE(display(), nullptr) << "no X display";
  for (const char* tool : {"/usr/bin/xdotool", "/usr/bin/xclip", "/usr/bin/chromium", "/usr/bin/python3"}) {
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: tools/install-deps.sh desktop installs it";
  }
}

testsupport::NativeSession startNative() { return testsupport::NativeSession(VELIMAR_NATIVE_PATH); }

std::optional<ActiveWindow> activeWindow() {
  if (display() == nullptr) return std::nullopt;
  Display* x = display();
  std::vector<unsigned long> active = cardinals(DefaultRootWindow(x), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (active.empty() || active.front() == None) return std::nullopt;
  ::Window id = active.front();
  ActiveWindow window;
  std::vector<unsigned long> pid = cardinals(id, "_NET_WM_PID", XA_CARDINAL);
  // A window without a process id is treated as no active window, which waitForNoActiveWindow
  // relies on as well.
  if (pid.empty()) return std::nullopt;
  window.pid = static_cast<pid_t>(pid.front());
  ::Window root = None, child = None;
  int x0 = 0, y0 = 0, rootX = 0, rootY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // A window manager may put the client inside a frame window, so XGetGeometry's position can be
  // relative to that frame. Translating the client's own corner gives root coordinates. Either
  // call fails if the window has just closed.
  if (!XGetGeometry(x, id, &root, &x0, &y0, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(x, id, root, 0, 0, &rootX, &rootY, &child)) {
    return std::nullopt;
  }
  window.client = {rootX, rootY, static_cast<int>(width), static_cast<int>(height)};
  window.framed = window.client;
  std::vector<unsigned long> extents = cardinals(id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  // The order is left, right, top, bottom. A client of 300 by 200 at (100, 130) with extents 1, 1,
  // 24, 1 gives a framed rectangle of 302 by 225 at (99, 106).
  if (extents.size() == 4) {
    auto left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
    auto top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
    window.framed = {rootX - left, rootY - top, window.client.width + left + right,
                     window.client.height + top + bottom};
  }
  XClassHint hint{nullptr, nullptr};
  if (XGetClassHint(x, id, &hint)) {
    window.wmClass = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  window.title = utf8Property(id, "_NET_WM_NAME");
  return window;
}

std::optional<ActiveWindow> waitForActiveWindow(pid_t pid, const std::optional<std::string>& title,
                                                std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  // Looks at least once, even with a timeout of zero.
  do {
    std::optional<ActiveWindow> window = activeWindow();
    if (window && window->pid == pid && (!title || window->title == *title)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < deadline);
  return std::nullopt;
}

bool waitForNoActiveWindow(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (activeWindow()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<std::string> run(const std::vector<std::string>& argv) {
  int out[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made on descriptor 1
  // does not inherit the flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, read would never see the end of the output.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string output;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    // The ten seconds cover the whole run, not each read, so a program that keeps trickling output
    // is stopped too.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{out[0], POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
      // A killed child has not exited normally, so the status check below returns absent and drops
      // any output already collected.
      kill(pid, SIGKILL);  // hung: an owner that never answers, say
      break;
    }
    char chunk[65536];
    ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    output.append(chunk, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  // Comes after the reading, because a child that fills the pipe would block and never end. It
  // also reaps the child.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

void keyDown(const std::string& keysym) { fakeKey(keysym, true); }
void keyUp(const std::string& keysym) { fakeKey(keysym, false); }
void tapKey(const std::string& keysym) {
  keyDown(keysym);
  keyUp(keysym);
}

// Needs at least the script's name: {"canvas.py", "300", "200"} runs python3 with the path of
// canvas.py, then 300 and 200. The constructor blocks up to 15 seconds for the first line; on a
// timeout or another line, ready() stays false.
ScriptApp::ScriptApp(std::vector<std::string> arguments)
    : process_([&] {
        std::vector<std::string> argv{"/usr/bin/python3", std::string(VELIMAR_TEST_APPS) + "/" + arguments.front()};
        argv.insert(argv.end(), arguments.begin() + 1, arguments.end());
        return argv;
      }()) {
  auto line = process_.readLine(std::chrono::seconds(15));
  ready_ = line && line->starts_with("ready");
}

// The request goes out while process_ still exists; its own destructor runs after this body.
ScriptApp::~ScriptApp() { process_.writeLine("quit"); }

// Reads one line per command, so replies stay paired with their questions. No reply in time gives
// an empty string.
std::string ScriptApp::ask(const std::string& line) {
  process_.writeLine(line);
  return process_.readLine().value_or("");
}

// A success with verification "valueVerified" gives just that word; a refusal "noInput" without a
// detail gives "noInput/", with the slash kept.
std::string outcomeOf(const Json& reply) {
  if (!reply.is_object()) return "no reply";
  if (reply.value("ok", false)) return reply.value("result", Json::object()).value("verification", "");
  return reply.value("error", "") + "/" + reply.value("detail", Json::object()).value("check", "");
}

bool isCaptureToken(const Json& value) {
  // The fixed 4 is the UUID version and [89AB] its variant; lower-case digits do not match.
  static const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  return value.is_string() && std::regex_match(value.get<std::string>(), uuid);
}

std::string waitForField(testsupport::FieldsApp& app, const std::string& field, const std::string& expected,
                         std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  std::string value = app.get(field);
  while (value != expected && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    value = app.get(field);
  }
  return value;
}

}  // namespace e2e
