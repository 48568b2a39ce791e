// "readings" without a dictionary: a failure of its own, never an empty list
// as though the text had no words, and one line on stderr that says why.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Subprocess;

TEST(Readings, WithoutADictionaryFailAndSayWhyOnceOnStderr) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("velimar-no-dictionary-" + std::to_string(getpid()));
  fs::create_directories(folder / "empty");
  const fs::path errors = folder / "stderr";
  {
    // The shell only redirects standard error to the file: $0 is the program and $1 the file,
    // passed as arguments so that their paths need no quoting. Because of exec, the status waited
    // for is the program's own.
    Subprocess p({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", VELIMAR_NATIVE_PATH, errors.string()},
                 {"VELIMAR_DESKTOP=sim", "VELIMAR_LOG=warning", "VELIMAR_MECAB_DICDIR=" + (folder / "empty").string()});
    p.writeLine(R"({"id":"1","method":"readings","text":"今日は良い天気です"})");
    p.writeLine(R"({"id":"2","method":"readings","text":"猫"})");
    // An empty text has no words to look up, so it succeeds even without a dictionary.
    p.writeLine(R"({"id":"3","method":"readings","text":""})");
    p.closeInput();
    EXPECT_EQ(p.readAll(), (std::vector<std::string>{
                               R"({"error":"dictionaryUnavailable","id":"1","ok":false})",
                               R"({"error":"dictionaryUnavailable","id":"2","ok":false})",
                               R"({"id":"3","ok":true,"result":{"readings":[]}})",
                           }));
    EXPECT_EQ(p.wait(), 0);
  }
  std::ifstream file(errors);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // Removed before the assertions, as a fatal one would leave the test and the folder behind.
  fs::remove_all(folder);
  // Two of the commands failed, but the reason is logged only for the first.
  ASSERT_EQ(lines.size(), 1u) << "said once";
  EXPECT_NE(lines[0].find("dictionaryUnavailable"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find((folder / "empty").string() + " (VELIMAR_MECAB_DICDIR): no sys.dic"), std::string::npos)
      << lines[0];
}

}  // namespace
