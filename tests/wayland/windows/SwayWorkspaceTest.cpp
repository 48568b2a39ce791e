// The workspace on sway against GTK windows, native and under Xwayland, and
// Chromium: the frontmost application and its changes as sway's focus
// moves, and what the insertion rules are told of each application.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayWorkspace.h"
#include "support/ChromiumPage.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using platform::ApplicationTraits;
using platform::BrowserFamily;
using platform::RunningApplication;

// Runs a SwayWorkspace against the live compositor and checks what it reports about real client
// windows. Each test starts its clients, waits until they are ready or in sway's tree, and then
// queries the workspace by pid. Focus is changed through separate sway commands, so the workspace
// has to learn of it by itself, and its callbacks are awaited by running the same loop it was
// built with.
class SwayWorkspaceTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
    workspace_ = std::make_unique<waylanddesktop::SwayWorkspace>(windows_.get(), loop_);
  }

  // As the user's focus binding does; true once sway has it.
  bool focus(int pid) {
    // A pid without a window gives null, and calling value() on null JSON would throw, so this
    // returns before the id is read.
    nlohmann::json node = waylandtest::swayWindowOf(pid);
    if (node.is_null()) return false;
    waylandtest::swaymsg({"[con_id=" + std::to_string(node.value("id", 0)) + "] focus"});
    // The command's reply is not relied on; the tree is polled until this window is marked
    // focused.
    return waylandtest::eventually([&] { return waylandtest::swayWindowOf(pid).value("focused", false); });
  }

  std::optional<int> frontmostPid() {
    // With no frontmost application the optional stays empty, so a comparison with a pid fails
    // without dereferencing anything.
    return workspace_->frontmostApplication().transform([](const auto& app) { return app.processIdentifier; });
  }

  // Members are destroyed in reverse order, so the workspace goes before the connection and the
  // loop it was given.
  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
  std::unique_ptr<waylanddesktop::SwayWorkspace> workspace_;
};

TEST_F(SwayWorkspaceTest, TheFrontmostApplicationFollowsSwaysFocusAndEachChangeIsHeard) {
  auto native = waylandtest::startFields(waylandtest::Shell::native);
  auto x = waylandtest::startFields(waylandtest::Shell::xwayland);
  ASSERT_TRUE(native->ready() && x->ready());
  std::vector<int> heard;
  auto token = workspace_->observeActivation([&](const RunningApplication& app) { heard.push_back(app.processIdentifier); });
  EXPECT_EQ(frontmostPid(), x->pid()) << "the newest window has the focus";

  ASSERT_TRUE(focus(native->pid()));
  EXPECT_TRUE(loop_.runUntil([&] { return !heard.empty(); }, 5));
  EXPECT_EQ(frontmostPid(), native->pid());
  ASSERT_TRUE(focus(x->pid()));
  // The list grows across both steps: one entry after the first focus change, two after this one.
  EXPECT_TRUE(loop_.runUntil([&] { return heard.size() == 2; }, 5));
  EXPECT_EQ(frontmostPid(), x->pid());
  EXPECT_EQ(heard, (std::vector<int>{native->pid(), x->pid()}));

  token.reset();
  ASSERT_TRUE(focus(native->pid()));
  // The predicate is never true, so the loop runs the full 0.3 seconds and a late callback has
  // time to arrive before the count is checked.
  loop_.runUntil([] { return false; }, 0.3);
  EXPECT_EQ(heard.size(), 2u) << "heard after the token was dropped";
}

TEST_F(SwayWorkspaceTest, GtkApplicationsAreNamedByTheirAppIdOrXClass) {
  auto native = waylandtest::startFields(waylandtest::Shell::native);
  auto x = waylandtest::startFields(waylandtest::Shell::xwayland);
  ASSERT_TRUE(native->ready() && x->ready());
  auto traits = [&](int pid) {
    return workspace_->runningApplication(pid).transform([](const auto& app) { return app.traits; });
  };
  // GTK's app_id is the program's name; under Xwayland its WM_CLASS class is the capitalised name.
  EXPECT_EQ(traits(native->pid()), (ApplicationTraits{"fields.py", BrowserFamily::none, false}));
  EXPECT_EQ(traits(x->pid()), (ApplicationTraits{"Fields.py", BrowserFamily::none, false}));
  EXPECT_EQ(workspace_->frontmostApplication().transform([](const auto& app) { return app.traits; }),
            traits(x->pid()));
  EXPECT_FALSE(workspace_->runningApplication(getpid()).has_value()) << "a process without a window";

  // The pid is copied first because reset() destroys the object that holds it.
  const int gone = native->pid();
  native.reset();
  // The lookup below is meaningful only once sway has dropped the window from its tree.
  ASSERT_TRUE(waylandtest::eventually([&] { return waylandtest::swayWindowOf(gone).is_null(); }));
  EXPECT_FALSE(workspace_->runningApplication(gone).has_value());
}

TEST_F(SwayWorkspaceTest, ChromiumUnderXwaylandIsAChromiumBrowser) {
  testsupport::ChromiumPage page("textarea.html");
  ASSERT_TRUE(waylandtest::eventually([&] { return !waylandtest::swayWindowOf(page.pid()).is_null(); }, 30))
      << "Chromium's window never showed";
  auto application = workspace_->runningApplication(page.pid());
  ASSERT_TRUE(application.has_value());
  EXPECT_EQ(application->traits, (ApplicationTraits{"org.chromium.Chromium", BrowserFamily::chromium, false}));
}

}  // namespace
