// --version and --help answer at once, with the input left open and unread,
// and start no session: not even with --mute-output beside them.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Subprocess.h"

namespace {

using testsupport::Subprocess;

std::vector<std::string> answerOf(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VELIMAR_NATIVE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  Subprocess p(argv, {"VELIMAR_DESKTOP=sim"});
  // The input stays open: the answer must not wait for it.
  std::vector<std::string> lines = p.readAll();
  EXPECT_EQ(p.wait(), 0);
  return lines;
}

TEST(InformationFlags, VersionNamesTheBuildsVersionAndTheProtocols) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"--mute-output", "--version"}, {"--version", "--help"}}) {
    SCOPED_TRACE(args.front());
    std::vector<std::string> lines = answerOf(args);
    ASSERT_EQ(lines.size(), 1u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, std::regex(R"(velimar-native (\S+) \(protocol ([1-9][0-9]*)\))")))
        << lines[0];
    EXPECT_EQ(match[1], VELIMAR_VERSION);
  }
}

TEST(InformationFlags, HelpNamesEveryFlagAndTheMode) {
  std::vector<std::string> lines = answerOf({"--help"});
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("Usage: velimar-native")) << lines[0];
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (const char* flag : {"  --mute-output", "  --version", "  --help"}) {
    EXPECT_NE(text.find(flag), std::string::npos) << flag << " is not explained";
  }
}

}  // namespace
