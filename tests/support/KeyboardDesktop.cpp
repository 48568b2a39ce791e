/*
 * Gives each test a keyboard on one X connection, a second connection that acts as another client,
 * and helpers that run outside tools. Waiting goes through runUntil, which alternates between a
 * condition and short turns of the main loop, so the keyboard is still served while a tool or
 * application is awaited.
 */
#include "support/KeyboardDesktop.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <glib.h>

#include <chrono>

#include "support/Keystrokes.h"
#include "support/Subprocess.h"

namespace keyboardtest {

std::u16string utf16(const std::string& utf8) {
  // The length comes back in 16-bit units, not characters: an emoji of four UTF-8 bytes gives 2.
  glong length = 0;
  gunichar2* units = g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, &length, nullptr);
  std::u16string text(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
  g_free(units);
  return text;
}

void KeyboardDesktop::SetUp() {
  x11 = linuxdesktop::X11Connection::open();
  ASSERT_NE(x11, nullptr) << "no X display: start tools/test-desktop.sh and eval its environment";
  keyboard = std::make_unique<linuxdesktop::X11Keyboard>(x11.get(), loop, [this] { return activePid(); });
  other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
}

// Runs even when SetUp stopped at a failed assertion, hence the null checks. The keyboard goes
// first because it was given the raw pointer that x11 owns.
void KeyboardDesktop::TearDown() {
  if (other != nullptr) XCloseDisplay(other);
  keyboard.reset();
  if (x11 && x11->alive()) XSync(x11->display(), False);
}

std::optional<base::Pid> KeyboardDesktop::activePid() {
  auto active = x11->cardinals(x11->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // A window of 0 means that none is active.
  if (!active || active->empty() || active->front() == 0) return std::nullopt;
  auto pid = x11->cardinals(active->front(), "_NET_WM_PID", XA_CARDINAL);
  if (!pid || pid->empty()) return std::nullopt;
  return static_cast<base::Pid>(pid->front());
}

// In slices: the loop's own wait wakes only for its sources, and done may
// look at things outside it (an application's answers, a process's exit).
bool KeyboardDesktop::runUntil(const std::function<bool()>& done, double seconds) {
  double end = loop.now() + seconds;
  // The condition is tested before the deadline, so it gets one look even when seconds is 0.
  while (!done()) {
    if (loop.now() >= end) return false;
    serve(0.005);
  }
  return true;
}

void KeyboardDesktop::serve(double seconds) {
  loop.runUntil([] { return false; }, seconds);
}

void KeyboardDesktop::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::Subprocess process(argv, {"LANG=C.UTF-8"});
  std::optional<int> status;
  // A zero wait only polls the process, leaving the time between polls to the loop. On a timeout
  // status stays empty and the expectation below fails.
  runUntil([&] { return (status = process.wait(std::chrono::milliseconds(0))).has_value(); }, 30);
  EXPECT_EQ(status, 0) << "xdotool " << testing::PrintToString(args);
}

void KeyboardDesktop::keys(const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    // "+a" gives down only, "-a" up only, and "a" both; the sign is cut off before the keysym
    // lookup.
    bool down = step[0] != '-', up = step[0] != '+';
    std::string name = down && up ? step : step.substr(1);
    KeyCode code = XKeysymToKeycode(other, XStringToKeysym(name.c_str()));
    ASSERT_NE(code, 0) << name;
    if (down) XTestFakeKeyEvent(other, code, True, CurrentTime);
    if (up) XTestFakeKeyEvent(other, code, False, CurrentTime);
    // Each step reaches the server before the next begins.
    XSync(other, False);
  }
}

void KeyboardDesktop::putOnClipboard(const std::string& utf8) {
  // xclip stays behind to serve the selection and keeps its standard output.
  testsupport::Subprocess xclip({"/bin/sh", "-c", "exec xclip -selection clipboard -i >/dev/null 2>&1"});
  xclip.write(utf8);
  // xclip reads its input to the end before it offers the text, so the pipe must be closed before
  // waiting.
  xclip.closeInput();
  ASSERT_EQ(xclip.wait(std::chrono::seconds(5)), 0);
  // Its claim of the selection may reach the server only after the parent
  // has exited (the child sends it): wait until a reader gets the text.
  std::vector<std::string> read;
  runUntil([&] {
    // The echo adds the newline that readLine needs to return a last line: "abc" is read as one
    // line "abc". Text with a line break inside would come back as several lines and never match,
    // so utf8 must be a single line.
    testsupport::Subprocess reader({"/bin/sh", "-c", "/usr/bin/xclip -o -selection clipboard 2>/dev/null; echo"});
    read = reader.readAll(std::chrono::seconds(2));
    reader.wait(std::chrono::seconds(2));
    return read == std::vector{utf8};
  });
  ASSERT_EQ(read, std::vector{utf8}) << "xclip does not serve the clipboard";
}

void KeyboardDesktop::typeText(const std::u16string& text) { testsupport::typeText(*keyboard, text); }

void KeyboardDesktop::pressKey(std::int64_t keyCode, std::uint64_t flags) {
  testsupport::pressKey(*keyboard, keyCode, flags);
}

std::string KeyboardDesktop::readBack(testsupport::FieldsApp& app, const std::string& field,
                                      const std::string& expected, double seconds) {
  std::string text;
  // Keeps the latest text, so after a timeout the caller's assertion can show what the field held.
  runUntil([&] { return (text = app.get(field)) == expected; }, seconds);
  return text;
}

int KeyboardDesktop::keysDown() {
  char keys[32] = {};
  XQueryKeymap(x11->display(), keys);
  int count = 0;
  // The server fills 256 bits, one for each keycode. Without the cast a negative char would be
  // sign-extended, and 0x80 would count as 25 keys instead of 1.
  for (char byte : keys) count += __builtin_popcount(static_cast<unsigned char>(byte));
  return count;
}

}  // namespace keyboardtest
