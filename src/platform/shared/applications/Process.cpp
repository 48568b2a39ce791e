#include "platform/shared/applications/Process.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace linuxdesktop::process {

namespace {
std::string proc(base::Pid pid, std::string_view entry) {
  return "/proc/" + std::to_string(pid) + "/" + std::string(entry);
}
}  // namespace

bool alive(base::Pid pid) {
  if (pid <= 0) return false;
  std::ifstream stat(proc(pid, "stat"));
  std::string line;
  if (!std::getline(stat, line)) return false;
  // "pid (comm) state ...": the command may hold spaces and parentheses.
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::optional<std::string> executable(base::Pid pid) {
  if (pid <= 0) return std::nullopt;
  std::error_code error;
  std::string path = std::filesystem::read_symlink(proc(pid, "exe"), error).string();
  if (error || path.empty()) return std::nullopt;
  // An executable replaced by an update stays what it was.
  constexpr std::string_view deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

}  // namespace linuxdesktop::process
