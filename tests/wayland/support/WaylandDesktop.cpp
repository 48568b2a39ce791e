/*
 * Gives the desktop tests their ways to act on the desktop and to look at it. Keys go over a Unix
 * socket to the keyboard tool, and windows start with the GDK backend of the wanted shell. What
 * came of it is read back through the accessibility tree or sway's tree, both searched by process
 * id, and eventually polls until a condition holds.
 */
#include "wayland/support/WaylandDesktop.h"

#include <atspi/atspi.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace waylandtest {

void requireWaylandDesktop() {
  for (const char* name : {"WAYLAND_DISPLAY", "SWAYSOCK", "DISPLAY", "AT_SPI_BUS_ADDRESS", "VELIMAR_TEST_KEYBOARD"}) {
    const char* value = std::getenv(name);
    ASSERT_TRUE(value != nullptr && *value != '\0')
        << name << " is not set: run these tests under the Wayland test desktop "
        << "(eval \"$(tools/wayland-desktop.sh env)\")";
  }
}

// Without the variable or a listener fd_ stays or returns to -1, and then send returns false for
// each key.
TestKeyboard::TestKeyboard() {
  const char* path = std::getenv("VELIMAR_TEST_KEYBOARD");
  if (path == nullptr) return;
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

TestKeyboard::~TestKeyboard() {
  if (fd_ >= 0) close(fd_);
}

// Sends one line and blocks until the one-line answer is in, so a key is answered before the next
// is sent. A closed connection ends the read too, and whatever came short of "ok" counts as
// failure.
bool TestKeyboard::send(const std::string& line) {
  if (fd_ < 0) return false;
  std::string out = line + "\n";
  if (write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) return false;
  std::string answer;
  char c;
  while (read(fd_, &c, 1) == 1 && c != '\n') answer += c;
  return answer == "ok";
}

bool TestKeyboard::down(const std::string& keysym) { return send("down " + keysym); }
bool TestKeyboard::up(const std::string& keysym) { return send("up " + keysym); }

std::string shellName(const testing::TestParamInfo<Shell>& shell) {
  return shell.param == Shell::native ? "Native" : "Xwayland";
}

std::unique_ptr<testsupport::FieldsApp> startFields(Shell shell, const std::string& focus, const std::string& title) {
  std::string backend = shell == Shell::native ? "GDK_BACKEND=wayland" : "GDK_BACKEND=x11";
  return std::make_unique<testsupport::FieldsApp>(focus, title, std::vector<std::string>{backend});
}

bool eventually(const std::function<bool()>& condition, double seconds) {
  // The steady clock keeps the deadline right when the system's time is changed.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so it is tried at least once, even with 0
  // seconds.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

namespace {

// Returns a reference the caller must release, or null; children that do not match are released on
// the way.
AtspiAccessible* applicationOf(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  int count = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < count && found == nullptr; ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (application == nullptr) continue;
    if (atspi_accessible_get_process_id(application, nullptr) == static_cast<guint>(pid)) {
      found = application;
    } else {
      g_object_unref(application);
    }
  }
  g_object_unref(desktop);
  return found;
}

// Searches depth first and returns the first focused object, the starting one included, with a
// reference of its own.
AtspiAccessible* focusedBelow(AtspiAccessible* object, int depth) {
  AtspiStateSet* states = atspi_accessible_get_state_set(object);
  bool focused = states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
  if (states != nullptr) g_object_unref(states);
  // The extra reference keeps the object alive when the caller one level up releases its child.
  if (focused) return static_cast<AtspiAccessible*>(g_object_ref(object));
  // Bounds the recursion: objects at depth 13 are still tested for focus, but their children are
  // not visited.
  if (depth > 12) return nullptr;
  int count = atspi_accessible_get_child_count(object, nullptr);
  for (int i = 0; i < count; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
    if (child == nullptr) continue;
    AtspiAccessible* found = focusedBelow(child, depth + 1);
    g_object_unref(child);
    if (found != nullptr) return found;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> focusedTextOverAtspi(int pid) {
  // Being static, atspi_init runs once per process, and its result holds for later calls.
  static bool started = atspi_init() >= 0;
  if (!started) return std::nullopt;
  AtspiAccessible* application = applicationOf(pid);
  if (application == nullptr) return std::nullopt;
  AtspiAccessible* focused = focusedBelow(application, 0);
  g_object_unref(application);
  if (focused == nullptr) return std::nullopt;
  std::optional<std::string> text;
  if (AtspiText* iface = atspi_accessible_get_text_iface(focused)) {
    // The end offset -1 asks for the text up to its end. An empty field gives an empty string,
    // while absent means that no text could be read.
    if (gchar* value = atspi_text_get_text(iface, 0, -1, nullptr)) {
      text = value;
      g_free(value);
    }
    g_object_unref(iface);
  }
  g_object_unref(focused);
  return text;
}

nlohmann::json swaymsg(const std::vector<std::string>& arguments) {
  std::string command = "swaymsg --raw";
  // The quotes keep an argument with spaces, such as a whole sway command, in one piece through
  // the shell.
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    pclose(pipe);
  }
  // With exceptions off, output that is no JSON gives a discarded value instead of a throw.
  return nlohmann::json::parse(out, nullptr, false);
}

namespace {

nlohmann::json findPid(const nlohmann::json& node, int pid) {
  // A node without a pid reads as -1, which matches no real process.
  if (node.value("pid", -1) == pid) return node;
  for (const char* list : {"nodes", "floating_nodes"}) {
    if (!node.contains(list)) continue;
    for (const auto& child : node[list]) {
      nlohmann::json found = findPid(child, pid);
      if (!found.is_null()) return found;
    }
  }
  // Becomes a JSON null, which the recursion above and the callers test with is_null.
  return nullptr;
}

}  // namespace

nlohmann::json swayWindowOf(int pid) { return findPid(swaymsg({"-t", "get_tree"}), pid); }

}  // namespace waylandtest
