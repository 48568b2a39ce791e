/*
 * Talks to a Python child in lines: each call writes one command and reads one answer, so answers
 * match commands only by their order. The constructor takes the first line as the sign of
 * readiness, waiting up to 15 seconds for it.
 */
#include "support/FieldsApp.h"

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

std::vector<std::string> command(const std::string& focus, const std::string& title,
                                 const std::vector<std::string>& options) {
  std::vector<std::string> argv{"/usr/bin/python3", VELIMAR_FIELDS_APP, focus, "--title", title};
  argv.insert(argv.end(), options.begin(), options.end());
  return argv;
}

}  // namespace

FieldsApp::FieldsApp(const std::string& focus, const std::string& title, std::vector<std::string> extraEnv,
                     const std::vector<std::string>& options)
    : process_(command(focus, title, options), std::move(extraEnv)) {
  auto line = process_.readLine(std::chrono::seconds(15));
  ready_ = line && *line == "ready";
}

FieldsApp::~FieldsApp() { process_.writeLine("quit"); }

std::string FieldsApp::ask(const std::string& line) {
  process_.writeLine(line);
  return process_.readLine().value_or("");
}

std::string FieldsApp::get(const std::string& field) {
  // Parsing without exceptions turns a missing answer, read as an empty line, into a discarded
  // value that is no string.
  auto answer = nlohmann::json::parse(ask("get " + field), nullptr, false);
  return answer.is_string() ? answer.get<std::string>() : std::string("<no answer>");
}

void FieldsApp::set(const std::string& field, const std::string& utf8) {
  // The JSON form keeps a line break as \n inside quotes, so the command stays one line. The
  // answer is read though unused, or the next get would receive it.
  ask("set " + field + " " + nlohmann::json(utf8).dump());
}

void FieldsApp::select(const std::string& field, int start, int end) {
  ask("select " + field + " " + std::to_string(start) + " " + std::to_string(end));
}

void FieldsApp::focus(const std::string& field) { ask("focus " + field); }

int FieldsApp::activations(const std::string& field) {
  std::string answer = ask("activations " + field);
  return answer.empty() ? -1 : std::stoi(answer);
}

}  // namespace testsupport
