#pragma once
// What the Wayland backend's desktop tests share: the environment of the
// Wayland test desktop (tools/wayland-desktop.sh env), its keyboard tool,
// GTK windows native and under Xwayland, and reads through AT-SPI and sway's
// own swaymsg that are independent of the code under test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FieldsApp.h"

namespace waylandtest {

// Asserts that the Wayland test desktop's variables are set.
void requireWaylandDesktop();

// The desktop's keyboard (velimar-test-keyboard): keys as the user types them.
class TestKeyboard {
 public:
  TestKeyboard();
  ~TestKeyboard();
  TestKeyboard(const TestKeyboard&) = delete;
  TestKeyboard& operator=(const TestKeyboard&) = delete;
  // A keysym name (F7, Control_L, v); true once the compositor has it.
  bool down(const std::string& keysym);
  bool up(const std::string& keysym);
  bool tap(const std::string& keysym) { return down(keysym) && up(keysym); }

 private:
  bool send(const std::string& line);
  int fd_ = -1;
};

enum class Shell { native, xwayland };
// The name of a test instantiated for a shell.
std::string shellName(const testing::TestParamInfo<Shell>& shell);

// The GTK fields app (tests/desktop/apps/fields.py) as a native Wayland
// client or an Xwayland one, with the named field focused.
std::unique_ptr<testsupport::FieldsApp> startFields(Shell shell, const std::string& focus = "entry",
                                                    const std::string& title = "Velimar Fields");

// Polls condition every 10 ms for at most seconds.
bool eventually(const std::function<bool()>& condition, double seconds = 5);

// The text of the focused field of the application of pid, read through AT-SPI.
std::optional<std::string> focusedTextOverAtspi(int pid);

// swaymsg's JSON answer to a message type (get_tree, get_outputs) or a command.
nlohmann::json swaymsg(const std::vector<std::string>& arguments);
// The node of sway's tree whose pid is pid, or null.
nlohmann::json swayWindowOf(int pid);

}  // namespace waylandtest
