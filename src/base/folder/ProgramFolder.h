#pragma once
// Where the program's helpers live (the PulseAudio module, the clipboard
// keeper): beside the program in a build folder or an unpacked tarball, or in
// the installed tree's private library folder, found from the program's own
// location so that a moved installation keeps them; and the program's own
// folder, where a dictionary shipped beside it is looked for.

#include <optional>
#include <string>
#include <vector>

namespace base {

// Absent when /proc/self/exe cannot be read.
std::optional<std::string> programFolder();

// The places a helper named name may be, in the order they are tried.
std::vector<std::string> companionPlaces(const std::string& name);

// The first of those places that exists, else the first.
std::string companionPath(const std::string& name);

}  // namespace base
