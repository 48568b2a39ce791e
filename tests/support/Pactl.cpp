/*
 * Runs pactl as a child process and turns its exit status and output lines into optional results.
 */
#include "support/Pactl.h"

#include "support/Subprocess.h"

namespace testsupport {

std::optional<std::vector<std::string>> pactl(const std::vector<std::string>& args, const std::string& server) {
  std::vector<std::string> argv{"/usr/bin/env"};
  // env sets the variable for pactl alone; without it the inherited value applies.
  if (!server.empty()) argv.push_back("PULSE_SERVER=" + server);
  argv.emplace_back("pactl");
  argv.insert(argv.end(), args.begin(), args.end());
  Subprocess process(argv);
  process.closeInput();
  // Read before waiting, since a full pipe would keep pactl from exiting.
  auto lines = process.readAll();
  if (process.wait() != 0) return std::nullopt;
  return lines;
}

std::optional<bool> sinkMute(const std::string& sink) {
  auto lines = pactl({"get-sink-mute", sink});
  if (!lines || lines->size() != 1) return std::nullopt;
  return lines->front() == "Mute: yes";
}

}  // namespace testsupport
