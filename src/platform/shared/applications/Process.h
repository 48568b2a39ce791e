#pragma once
// What /proc tells of a process.

#include <optional>
#include <string>

#include "platform/Accessibility.h"

namespace linuxdesktop::process {

// Alive and not a zombie: an exited process that nobody reaped still has a pid.
bool alive(base::Pid pid);
// The path of its executable; absent when /proc keeps it from us.
std::optional<std::string> executable(base::Pid pid);

}  // namespace linuxdesktop::process
