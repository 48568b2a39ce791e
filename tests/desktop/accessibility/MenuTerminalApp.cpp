/*
 * Runs a Python script and talks to it one line at a time: once it prints ready, ask() pairs a
 * request with the next line it answers, and the destructor tells it to quit.
 */
#include "MenuTerminalApp.h"

#include <filesystem>

namespace axtest {

namespace {

// Built from __FILE__, so the source tree must still be in place when the test runs.
std::string appPath() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "apps" / "menu_terminal.py").string();
}

}  // namespace

MenuTerminalApp::MenuTerminalApp() : process_({"/usr/bin/python3", appPath()}) {
  auto line = process_.readLine(std::chrono::seconds(15));
  ready_ = line && *line == "ready";
}

MenuTerminalApp::~MenuTerminalApp() { process_.writeLine("quit"); }

std::string MenuTerminalApp::ask(const std::string& line) {
  process_.writeLine(line);
  return process_.readLine().value_or("");
}

int MenuTerminalApp::activations(const std::string& item) {
  std::string answer = ask("activations " + item);
  return answer.empty() ? -1 : std::stoi(answer);
}

bool MenuTerminalApp::focus(const std::string& widget) { return ask("focus " + widget) == "ok"; }

void MenuTerminalApp::closeWindow() { ask("close"); }

}  // namespace axtest
