/*
 * Derives the helpers' paths from the link /proc/self/exe; the working directory stands in only
 * when that link cannot be read.
 */
#include "base/folder/ProgramFolder.h"

#include <unistd.h>

namespace base {

std::optional<std::string> programFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return std::nullopt;
  // readlink adds no terminator and returns the length it wrote, so the buffer is cut to that.
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

std::vector<std::string> companionPlaces(const std::string& name) {
  std::string folder = programFolder().value_or(".");
  return {folder + "/" + name, folder + "/" VELIMAR_COMPANIONS_FROM_PROGRAM "/" + name};
}

std::string companionPath(const std::string& name) {
  std::vector<std::string> places = companionPlaces(name);
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) == 0) return place;
  }
  return places.front();
}

}  // namespace base
