/*
 * Scans the status file of a process for one named figure.
 */
#include "support/ProcessStatus.h"

#include <fstream>
#include <string>

namespace testsupport {

long statusKilobytes(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The colon demands the whole name: "Rss" does not match "RssAnon:".
    if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':') {
      // stol skips the padding and stops at the unit.
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return -1;
}

}  // namespace testsupport
