// The program without its desktop module (missing, or a file that does not
// load): it still serves, every desktop service refuses and "status" says
// so, the log says what is wrong and to reinstall, and --doctor fails on it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Subprocess;

// The program copied alone into a folder of its own, with module written as
// its desktop module unless empty.
class ProgramWithoutItsModule {
 public:
  ProgramWithoutItsModule(const std::string& name, const std::string& module)
      : folder_(fs::temp_directory_path() / ("velimar-" + name + "-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
    fs::copy_file(VELIMAR_NATIVE_PATH, program(), fs::copy_options::overwrite_existing);
    if (!module.empty()) std::ofstream(folder_ / "libvelimar-desktop.so") << module;
  }
  ~ProgramWithoutItsModule() { fs::remove_all(folder_); }
  std::string program() const { return (folder_ / "velimar-native").string(); }
  std::string modulePath() const { return (folder_ / "libvelimar-desktop.so").string(); }

 private:
  fs::path folder_;
};

struct Case {
  const char* what;
  const char* module;   // the file put where the module belongs; empty: none
  const char* problem;  // what the log and the report say of it
};

constexpr Case cases[] = {
    {"missing", "", "the desktop module is missing (looked for "},
    {"broken", "not a shared library", "the desktop module cannot be loaded: "},
};

TEST(DesktopModule, WithoutItEveryDesktopCallRefusesAndTheLogSaysToReinstall) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramWithoutItsModule installed(c.what, c.module);
    Subprocess p({installed.program()}, {"VELIMAR_DESKTOP=x11", "VELIMAR_LOG"}, true);
    p.writeLine(R"({"id":"1","method":"status"})");
    EXPECT_EQ(p.readLine(), R"({"id":"1","ok":true,"result":{"accessibility":false,"inputMonitoring":false,)"
                            R"("screen":false,"shortcutListening":false}})");
    p.writeLine(R"({"id":"2","method":"listen"})");
    auto listened = p.readLine();
    ASSERT_TRUE(listened);
    EXPECT_NE(listened->find(R"("ok":false)"), std::string::npos) << *listened;
    p.writeLine(R"({"id":"3","method":"capture"})");
    auto captured = p.readLine();
    ASSERT_TRUE(captured);
    EXPECT_NE(captured->find(R"("ok":false)"), std::string::npos) << *captured;
    p.closeInput();
    p.readAll();
    EXPECT_EQ(p.wait(), 0);
    std::string said = p.standardError();
    EXPECT_NE(said.find(std::string("velimar-native: warning: ") + c.problem), std::string::npos) << said;
    EXPECT_NE(said.find(installed.modulePath()), std::string::npos) << said;
    EXPECT_NE(said.find("reinstall velimar-native"), std::string::npos) << said;
  }
}

TEST(DesktopModule, WithoutItTheDoctorFailsAndSaysToReinstall) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramWithoutItsModule installed(c.what, c.module);
    Subprocess p({installed.program(), "--doctor"});
    std::string report;
    for (const std::string& line : p.readAll()) report += line + "\n";
    EXPECT_EQ(p.wait(), 1);
    EXPECT_NE(report.find(std::string("FAIL  desktop module: ") + c.problem), std::string::npos) << report;
    EXPECT_NE(report.find("-> reinstall velimar-native"), std::string::npos) << report;
    EXPECT_EQ(report.find("display:"), std::string::npos) << "nothing of the desktop was probed:\n" << report;
  }
}

}  // namespace
