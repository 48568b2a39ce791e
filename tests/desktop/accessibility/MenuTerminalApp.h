#pragma once
// The GTK menu bar and VTE terminal app (tests/desktop/apps/menu_terminal.py),
// driven over its standard input.

#include <string>

#include "support/Subprocess.h"

namespace axtest {

class MenuTerminalApp {
 public:
  // Starts the app and waits until its window is active with the terminal focused.
  MenuTerminalApp();
  ~MenuTerminalApp();
  MenuTerminalApp(const MenuTerminalApp&) = delete;
  MenuTerminalApp& operator=(const MenuTerminalApp&) = delete;

  pid_t pid() const { return process_.pid(); }
  bool ready() const { return ready_; }
  // How often the menu item was activated, as the app counted it; -1 without an answer.
  int activations(const std::string& item);
  // Gives "terminal" or "entry" the focus; false when it did not get it.
  bool focus(const std::string& widget);
  // Destroys the window; the process stays.
  void closeWindow();

 private:
  std::string ask(const std::string& line);
  testsupport::Subprocess process_;
  bool ready_ = false;
};

}  // namespace axtest
