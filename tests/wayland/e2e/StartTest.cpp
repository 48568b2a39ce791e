// The program in a sway session: it says at start what session it runs in
// and, once the desktop is set up, that it serves it through the
// compositor's protocols, "status" says what it may do there, and
// the readiness report judges the session by what the compositor offers.

#include <gtest/gtest.h>

#include "support/Subprocess.h"
#include "wayland/e2e/Program.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;

TEST(StartTest, TheProgramNamesTheWaylandBackendAndMayDoEverything) {
  auto native = waylande2e::startNative(true);
  Json status = native.request({{"method", "status"}});
  ASSERT_EQ(status["ok"], true) << status;
  EXPECT_EQ(status["result"], (Json{{"inputMonitoring", true}, {"screen", true}, {"shortcutListening", false},
                                    {"accessibility", true}}));
  Json listened = native.request({{"method", "listen"}});
  EXPECT_EQ(listened["ok"], true) << listened;
  status = native.request({{"method", "status"}, {"checkAccessibility", false}});
  EXPECT_EQ(status["result"]["shortcutListening"], true) << status;
  EXPECT_EQ(native.end(), 0);
  const std::string said = native.standardError();
  EXPECT_NE(said.find(" started on the Linux desktop, session Wayland with XWayland\n"), std::string::npos) << said;
  EXPECT_NE(said.find("velimar-native: info: the desktop is set up: backend Wayland (wlroots)\n"), std::string::npos)
      << said;
}

TEST(StartTest, TheReadinessReportJudgesTheSessionByItsCompositor) {
  waylandtest::requireWaylandDesktop();
  testsupport::Subprocess doctor({VELIMAR_NATIVE_PATH, "--doctor"});
  std::string report;
  for (const std::string& line : doctor.readAll(std::chrono::seconds(20))) report += line + "\n";
  EXPECT_EQ(doctor.wait(), 0) << report;
  for (const char* line : {"ok    session: Wayland with XWayland, through the protocols of its compositor (wlroots)",
                           "ok    sending keys: the virtual keyboard", "ok    listening to keys: sway's IPC bindings",
                           "ok    clipboard: wlr-data-control", "ok    window pictures: wlr-screencopy"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
}

}  // namespace
