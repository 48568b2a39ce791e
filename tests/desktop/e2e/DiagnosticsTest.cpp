// What the program tells about the desktop: the readiness report on the test
// desktop, "status" in a Wayland session (where the X11 backend reaches only
// XWayland's applications), and a log that never carries user text.

#include <string>

#include "Clipboard.h"
#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;
using testsupport::NativeSession;

class DiagnosticsTest : public e2e::DesktopTest {};

TEST_F(DiagnosticsTest, TheDoctorFindsTheTestDesktopReady) {
  testsupport::Subprocess doctor({VELIMAR_NATIVE_PATH, "--doctor"});
  std::string report;
  for (const std::string& line : doctor.readAll()) report += line + "\n";
  EXPECT_EQ(doctor.wait(), 0) << report;
  for (const char* line : {"ok    session: X11\n", "ok    listening to keys: XInput 2.2, shortcut keys can be grabbed\n",
                           "ok    accessibility: switched on\n", "ok    PulseAudio: the server answers\n",
                           "warn  clipboard manager: none runs", "\nready\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
  }
}

// "status" after a successful "listen", in the test desktop's X11 session
// and as if it were a Wayland session reached through XWayland.
TEST_F(DiagnosticsTest, InAWaylandSessionStatusDoesNotReportShortcutsOrInput) {
  const struct {
    const char* session;
    std::vector<std::string> env;
    bool available;
  } cases[] = {
      {"X11", {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE=x11"}, true},
      {"Wayland with XWayland", {"WAYLAND_DISPLAY=wayland-velimar-test", "XDG_SESSION_TYPE=wayland"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    NativeSession native(VELIMAR_NATIVE_PATH, c.env, true);
    Json listened = native.request({{"method", "listen"}});
    EXPECT_EQ(listened["ok"], true) << "the tap still serves XWayland's applications: " << listened;
    Json status = native.request({{"method", "status"}});
    EXPECT_EQ(status["result"],
              (Json{{"accessibility", true}, {"inputMonitoring", c.available}, {"screen", true},
                    {"shortcutListening", c.available}}));
    native.closeInput();
    EXPECT_EQ(native.wait(), 0);
    std::string said = native.standardError();
    EXPECT_NE(said.find(std::string("session ") + c.session + "\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning: Wayland session: only applications under XWayland") != std::string::npos,
              !c.available)
        << said;
  }
}

// Text the user dictates, a field's value, the user's clipboard and a window
// title, each marked, through the paths that handle them, with everything
// logged: none of the marks reaches standard error.
TEST_F(DiagnosticsTest, TheLogNeverCarriesUserText) {
  const std::string marks[] = {"VelimarMarkTitle", "VelimarMarkField", "VelimarMarkClipboard",
                               "VelimarMarkDictated", "VelimarMarkRefused", "VelimarMarkReading"};
  FieldsApp app("entry", "Notes " + marks[0]);
  ASSERT_TRUE(app.ready());
  auto owner = e2e::gtkOwnsClipboard({{"UTF8_STRING", marks[2]}});
  ASSERT_TRUE(owner->ready());
  NativeSession native(VELIMAR_NATIVE_PATH, {"VELIMAR_LOG=debug"}, true);
  app.set("entry", marks[1] + " ");
  app.focus("entry");
  app.select("entry", 17, 17);
  Json captured = native.request({{"method", "capture"}});
  ASSERT_EQ(captured["ok"], true) << captured;
  Json inserted = native.request({{"method", "insert"}, {"text", marks[3]}, {"target", captured["result"]["target"]}});
  EXPECT_EQ(e2e::outcomeOf(inserted), "valueVerified") << inserted;
  Json refused = native.request({{"method", "insert"}, {"text", marks[4]}, {"target", "not-a-capture-token"}});
  EXPECT_EQ(refused["ok"], false) << refused;
  native.request({{"method", "readings"}, {"text", marks[5]}});
  native.request({{"method", "screen"}, {"target", captured["result"]["target"]}}, std::chrono::seconds(10));
  native.closeInput();
  EXPECT_EQ(native.wait(), 0);

  EXPECT_EQ(app.get("entry"), marks[1] + " " + marks[3]) << "the marked text went through";
  std::string said = native.standardError();
  EXPECT_NE(said.find(" started on the Linux desktop"), std::string::npos) << "nothing was logged: " << said;
  for (const std::string& mark : marks) EXPECT_EQ(said.find(mark), std::string::npos) << mark << " in\n" << said;
}

}  // namespace
