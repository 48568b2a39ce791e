// What the real binary tells the person running it on standard error, at
// the level VELIMAR_LOG sets, and the readiness report without a display.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Subprocess.h"

namespace {

using testsupport::Subprocess;

// Ends the program and returns what it wrote on standard error.
std::string standardErrorOf(std::vector<std::string> env, std::vector<std::string> args = {}) {
  // The flags follow the program's own path, which has to be the first entry of argv.
  std::vector<std::string> argv{VELIMAR_NATIVE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  Subprocess p(argv, std::move(env), true);
  // The end of input is what makes the program finish. Its standard error is taken only after the
  // exit, when nothing can be added to it, so callers may compare the whole text.
  p.closeInput();
  p.readAll();
  EXPECT_EQ(p.wait(), 0);
  return p.standardError();
}

TEST(Diagnostics, TheStartIsOneLineWithTheVersionModeAndBackend) {
  // Equality, not a search: a second line at the default level would fail here too.
  EXPECT_EQ(standardErrorOf({"VELIMAR_DESKTOP=sim", "VELIMAR_LOG"}),
            "velimar-native: info: velimar-native " VELIMAR_VERSION " started on the simulated desktop\n");
  EXPECT_EQ(standardErrorOf({"VELIMAR_DESKTOP=sim", "VELIMAR_LOG"}, {"--mute-output"}),
            "velimar-native: info: velimar-native " VELIMAR_VERSION
            " started to mute the output on the simulated desktop\n");
}

TEST(Diagnostics, VelimarLogSetsTheLevel) {
  // The start line is logged at info, so at warning a normal run leaves standard error empty.
  EXPECT_EQ(standardErrorOf({"VELIMAR_DESKTOP=sim", "VELIMAR_LOG=warning"}), "");
  EXPECT_EQ(standardErrorOf({"VELIMAR_DESKTOP=sim", "VELIMAR_LOG=off"}), "");
  // An unknown level does not silence the log: the warning comes first, then info applies, so the
  // start line still follows.
  EXPECT_EQ(standardErrorOf({"VELIMAR_DESKTOP=sim", "VELIMAR_LOG=loud"}),
            "velimar-native: warning: VELIMAR_LOG is not one of off, error, warning, info, debug: logging at info\n"
            "velimar-native: info: velimar-native " VELIMAR_VERSION " started on the simulated desktop\n");
}

TEST(Diagnostics, WithoutADisplayTheRealBackendSaysSoAndStillServes) {
  // Bare names carry no value: these variables have to be absent, as the expected "DISPLAY is not
  // set" shows.
  std::vector<std::string> env{"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "VELIMAR_LOG"};
  Subprocess p({VELIMAR_NATIVE_PATH}, env, true);
  // With checkAccessibility false the result has no "accessibility" key at all, rather than one
  // that is false.
  p.writeLine(R"({"id":"1","method":"status","checkAccessibility":false})");
  EXPECT_EQ(p.readLine(),
            R"({"id":"1","ok":true,"result":{"inputMonitoring":false,"screen":false,"shortcutListening":false}})");
  p.closeInput();
  EXPECT_EQ(p.wait(), 0);
  std::string said = p.standardError();
  EXPECT_NE(said.find("session no graphical session\n"), std::string::npos) << said;
  EXPECT_NE(said.find("velimar-native: info: the desktop is set up: backend X11\n"), std::string::npos) << said;
  EXPECT_NE(said.find("velimar-native: warning: no X display: DISPLAY is not set"), std::string::npos) << said;
}

TEST(Diagnostics, TheDoctorWithoutADisplayFailsAndNamesIt) {
  Subprocess p({VELIMAR_NATIVE_PATH, "--doctor"}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"});
  std::string report;
  for (const std::string& line : p.readAll()) report += line + "\n";
  // A failed check shows in the exit status as well as in the text, so a script can rely on the
  // status alone.
  EXPECT_EQ(p.wait(), 1);
  EXPECT_TRUE(report.starts_with("velimar-native " VELIMAR_VERSION " readiness\n")) << report;
  EXPECT_NE(report.find("FAIL  display: DISPLAY is not set"), std::string::npos) << report;
  EXPECT_NE(report.find("not ready"), std::string::npos) << report;
}

}  // namespace
