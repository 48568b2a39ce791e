// An application that stops answering costs one short timeout: its calls
// fail with -25204, the following ones at once, and it is asked again once
// it has had a moment of quiet.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "TestDesktop.h"
#include "support/FieldsApp.h"

namespace {

using platform::Attribute;

using std::chrono::steady_clock;

class Stopped {
 public:
  explicit Stopped(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
  ~Stopped() { resume(); }
  void resume() { kill(pid_, SIGCONT); }

 private:
  pid_t pid_;
};

using HungApplicationTest = axtest::AccessibilityTest;

TEST_F(HungApplicationTest, CallsFailFastWhileItHangsAndWorkAgainAfter) {
  testsupport::FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto field = focusedOf(app.pid());
  ASSERT_TRUE(field);
  Stopped stopped(app.pid());

  auto start = steady_clock::now();
  EXPECT_EQ(read(*field, Attribute::value).error, platform::kAXErrorCannotComplete);
  auto timedOut = steady_clock::now();
  EXPECT_EQ(read(*field, Attribute::role).error, platform::kAXErrorCannotComplete);
  EXPECT_EQ(ax.setAttributeValue(*field, Attribute::selectedText, u"x"), platform::kAXErrorCannotComplete);
  auto refused = steady_clock::now();
  // Bounds far above the expected 0.4 s (libatspi waits up to twice its
  // timeout) and 0 s, and far below the 25 s D-Bus would wait by default.
  EXPECT_LT(timedOut - start, std::chrono::seconds(3));
  EXPECT_LT(refused - timedOut, std::chrono::milliseconds(100)) << "the application is not asked again at once";

  stopped.resume();
  EXPECT_TRUE(loop.runUntil([&] { return text(*field, Attribute::role) == u"AXTextField"; }, 5.0));
  EXPECT_EQ(app.get("entry"), "") << "nothing was written while it hung";
}

}  // namespace
