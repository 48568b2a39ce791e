/*
 * Answers the flags that end the program, from one table that pairs each name with its help text
 * and the function that answers it. The arguments are searched against that table, and the
 * matching function's return value becomes the exit status. The help text walks the same table, so
 * a flag added there is both recognised and listed.
 */
#include "native/cli/InformationFlags.h"

#include <string_view>

#include "native/cli/Doctor.h"
#include "native/protocol/ProtocolVersion.h"

#ifndef VELIMAR_VERSION
#error "the build sets VELIMAR_VERSION from the project's version"
#endif

namespace native {

namespace {

struct InformationFlag {
  std::string_view name;
  std::string_view summary;
  // Writes the answer to out and returns the process's exit status.
  int (*answer)(std::FILE* out);
};

// Declared ahead of the table, which needs their addresses, while printUsage needs the table in
// turn.
int printVersion(std::FILE* out);
int printUsage(std::FILE* out);

constexpr InformationFlag flags[] = {
    {"--version", "print the version and the protocol version, and exit", printVersion},
    {"--help", "print this help, and exit", printUsage},
    {"--doctor", "print whether this desktop has what the program needs, and\n"
                 "                 what to do about what is missing; exit 1 when the main job\n"
                 "                 cannot be done here", runDoctor},
};

int printVersion(std::FILE* out) {
  std::fprintf(out, "velimar-native %s (protocol %d)\n", VELIMAR_VERSION, protocolVersion);
  return 0;
}

int printUsage(std::FILE* out) {
  std::fputs(
      "Usage: velimar-native [--mute-output | --version | --help | --doctor]\n"
      "\n"
      "Reads one JSON command per line on standard input and writes one JSON\n"
      "reply or event per line on standard output, until its input ends or it\n"
      "gets SIGTERM. The lines are described in docs/PROTOCOL.md.\n"
      "\n"
      "  --mute-output  mute the default audio output instead, until input ends,\n"
      "                 SIGTERM, or 960 seconds have passed\n",
      out);
  for (const InformationFlag& flag : flags) {
    // A string_view need not end in a null, so its size is passed as the precision. Names are
    // padded to 13, the length of "--mute-output", so summaries start after 2 + 13 + 2 = 17
    // columns; a further line within a summary has to bring its own 17 spaces.
    std::fprintf(out, "  %-13.*s  %.*s\n", static_cast<int>(flag.name.size()), flag.name.data(),
                 static_cast<int>(flag.summary.size()), flag.summary.data());
  }
  std::fputs(
      "\n"
      "Environment: VELIMAR_DESKTOP=sim runs on an empty simulated desktop, for\n"
      "tests of the protocol that need no display. VELIMAR_LOG=off|error|warning|\n"
      "info|debug sets how much is said on standard error (info by default).\n"
      "VELIMAR_MECAB_DICDIR names the Japanese dictionary's folder.\n",
      out);
  return 0;
}

}  // namespace

// Starts at 1 to skip the program's name. Arguments that match no entry are passed over, so
// "--mute-output --help" prints the help.
std::optional<int> answerInformationFlag(std::span<char* const> arguments, std::FILE* out) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    for (const InformationFlag& flag : flags) {
      if (arguments[i] == flag.name) return flag.answer(out);
    }
  }
  return std::nullopt;
}

}  // namespace native
