// The workspace against the test desktop: the frontmost application, lookup
// by process, activation notifications.

#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop/windows/Apps.h"
#include "desktop/windows/DesktopTest.h"
#include "platform/linux/windows/X11Workspace.h"
#include "support/FieldsApp.h"

namespace windowstest {
namespace {

using linuxdesktop::X11Workspace;
using platform::RunningApplication;

class WorkspaceTest : public DesktopTest {};

TEST_F(WorkspaceTest, TheActiveGtkWindowsProcessIsFrontmost) {
  testsupport::FieldsApp app;
  ASSERT_TRUE(app.ready());
  X11Workspace workspace(x11.get(), loop);

  auto frontmost = workspace.frontmostApplication();
  ASSERT_TRUE(frontmost);
  EXPECT_EQ(frontmost->processIdentifier, app.pid());
  // No GTK application id: the WM_CLASS class names it.
  EXPECT_EQ(frontmost->traits, (platform::ApplicationTraits{"Fields.py", platform::BrowserFamily::none, false}));

  // Looking the process up by its pid must describe it just as the frontmost query does.
  auto running = workspace.runningApplication(app.pid());
  ASSERT_TRUE(running);
  EXPECT_EQ(running->traits, frontmost->traits);
}

TEST_F(WorkspaceTest, ChromiumIsKnownByTheBrowsersIdentifier) {
  Chromium browser;
  X11Workspace workspace(x11.get(), loop);
  std::optional<RunningApplication> frontmost;
  // The browser sends no ready line, so the test polls until its pid is frontmost. The last answer
  // stays in frontmost for the comparison below.
  ASSERT_TRUE(waitFor([&] {
    frontmost = workspace.frontmostApplication();
    return frontmost && frontmost->processIdentifier == browser.pid();
  }, 20)) << "Chromium's window did not become active";
  EXPECT_EQ(frontmost->traits,
            (platform::ApplicationTraits{"org.chromium.Chromium", platform::BrowserFamily::chromium, false}))
      << "a browser, not an Electron application";
}

TEST_F(WorkspaceTest, AProcessWithoutAManagedWindowIsNoApplication) {
  testsupport::FieldsApp app;
  ASSERT_TRUE(app.ready());
  X11Workspace workspace(x11.get(), loop);
  // A lookup that succeeds comes first, so the empty answers below cannot come from a workspace
  // that finds nothing.
  EXPECT_TRUE(workspace.runningApplication(app.pid()));
  // This test program is alive but has no window.
  EXPECT_FALSE(workspace.runningApplication(getpid()));
  EXPECT_FALSE(workspace.runningApplication(0));
  EXPECT_FALSE(workspace.runningApplication(-1));
}

TEST_F(WorkspaceTest, AnApplicationThatQuitIsGone) {
  // Made before the application starts, so the lookups must reflect the windows of the moment and
  // not those present at construction.
  X11Workspace workspace(x11.get(), loop);
  pid_t pid;
  {
    testsupport::FieldsApp app;
    ASSERT_TRUE(app.ready());
    pid = app.pid();
    ASSERT_TRUE(workspace.runningApplication(pid));
  }
  // The loop is not served between the application's end and this lookup, so the answer may not
  // depend on events delivered there.
  EXPECT_FALSE(workspace.runningApplication(pid));
}

TEST_F(WorkspaceTest, ActivationIsHeardOnTheLoopForEachChangeOfApplication) {
  testsupport::FieldsApp fields;
  ASSERT_TRUE(fields.ready());
  CanvasApp canvas(300, 200, {"--twin"});
  ASSERT_TRUE(canvas.ready());
  ::Window fieldsWindow = windowOf(fields.pid());
  ASSERT_NE(fieldsWindow, None);
  X11Workspace workspace(x11.get(), loop);
  std::vector<pid_t> heard;
  // The subscription lasts as long as the token. heard is declared before it and so outlives it,
  // which the captured reference needs.
  auto token = workspace.observeActivation([&](const RunningApplication& app) { heard.push_back(app.processIdentifier); });
  // The condition never holds, so this serves the loop for the full 0.3 seconds and gives an
  // unwanted notification time to arrive.
  auto settle = [&] { waitFor([] { return false; }, 0.3); };

  activate(fieldsWindow);
  // The exact count also catches duplicates: two notifications arriving together would step over 1
  // and the wait would time out.
  ASSERT_TRUE(waitFor([&] { return heard.size() == 1; })) << "no notification for the first application";
  EXPECT_EQ(heard.back(), fields.pid());

  activate(canvas.window());
  ASSERT_TRUE(waitFor([&] { return heard.size() == 2; })) << "no notification for the second application";
  EXPECT_EQ(heard.back(), canvas.pid());

  // Another window of the same application: no activation.
  activate(canvas.twin());
  // The switch has to have happened before settling, or the silence would prove nothing.
  ASSERT_TRUE(waitFor([&] { return activeWindow() == canvas.twin(); }));
  settle();
  EXPECT_EQ(heard.size(), 2u);

  // Once the token is dropped, nothing more is heard.
  token.reset();
  // This goes from the canvas back to the other application, a change that would be reported if
  // the token were still held.
  activate(fieldsWindow);
  ASSERT_TRUE(waitFor([&] { return activeWindow() == fieldsWindow; }));
  settle();
  EXPECT_EQ(heard.size(), 2u);
}

TEST(WorkspaceWithoutDisplay, KnowsNoApplications) {
  linuxdesktop::GlibMainLoop loop;
  X11Workspace workspace(nullptr, loop);
  EXPECT_FALSE(workspace.frontmostApplication());
  EXPECT_FALSE(workspace.runningApplication(getpid()));
  // Even without a display the caller gets a token, so it can hold and drop it as usual.
  EXPECT_NE(workspace.observeActivation([](const RunningApplication&) {}), nullptr);
}

}  // namespace
}  // namespace windowstest
