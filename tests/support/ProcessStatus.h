#pragma once
// Figures of a running process from /proc/PID/status.

#include <string_view>
#include <sys/types.h>

namespace testsupport {

// The field's value in kilobytes ("VmRSS", "RssAnon", ...); -1 when it cannot be read.
long statusKilobytes(pid_t pid, std::string_view field);

}  // namespace testsupport
