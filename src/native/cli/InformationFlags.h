#pragma once
// The flags that answer at once and end the program instead of serving a
// host: they read no input, so a host (or a person) can ask what it runs and
// whether this desktop is ready for it.

#include <cstdio>
#include <optional>
#include <span>

namespace native {

// When one of the arguments after the program's name is such a flag, writes
// its answer to out and gives the exit status; the first such flag wins.
// Nothing otherwise: the program goes on with its session.
std::optional<int> answerInformationFlag(std::span<char* const> arguments, std::FILE* out);

}  // namespace native
