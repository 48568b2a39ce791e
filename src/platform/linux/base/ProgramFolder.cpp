/*
 * Reads the /proc/self/exe link and cuts the path at its last slash; an unreadable link gives ".".
 */
#include "platform/linux/base/ProgramFolder.h"

#include <unistd.h>

namespace linuxdesktop {

std::string programFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  // readlink writes no terminator; its return value is the only mark of the end.
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

}  // namespace linuxdesktop
