// A private display's errors stay on it: the process-wide Xlib handlers,
// whose defaults end the process, never hear of them.

#include <sys/socket.h>

#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include "platform/linux/windows/TrappedDisplay.h"

namespace windowstest {
namespace {

using linuxdesktop::TrappedDisplay;

int processWideErrors = 0;

class TrappedDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return ++processWideErrors, 0; });
    processWideErrors = 0;
    display = TrappedDisplay::open(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: start the test desktop (tools/test-desktop.sh start) and eval its env";
  }
  void TearDown() override { XSetErrorHandler(previous_); }

  std::unique_ptr<TrappedDisplay> display;

 private:
  XErrorHandler previous_ = nullptr;
};

constexpr ::Window noSuchWindow = 0x1fffffff;

TEST_F(TrappedDisplayTest, AnErrorIsTheTrapsAnswer) {
  Display* d = display->display();
  EXPECT_EQ(display->trap([&] { XMapWindow(d, noSuchWindow); }), BadWindow);
  // A request that waits for its reply fails by its result too.
  XWindowAttributes attributes;
  Status status = 1;
  EXPECT_EQ(display->trap([&] { status = XGetWindowAttributes(d, noSuchWindow, &attributes); }), BadWindow);
  EXPECT_EQ(status, 0);
  // Only the first error counts; a clean trap answers 0.
  EXPECT_EQ(display->trap([&] {
    XMapWindow(d, noSuchWindow);
    XGetImage(d, display->root(), -10, -10, 5, 5, AllPlanes, ZPixmap);
  }), BadWindow);
  EXPECT_EQ(display->trap([&] { XGetWindowAttributes(d, display->root(), &attributes); }), 0);
  EXPECT_EQ(processWideErrors, 0);
}

TEST_F(TrappedDisplayTest, AnErrorOutsideATrapIsSwallowedToo) {
  XMapWindow(display->display(), noSuchWindow);
  XSync(display->display(), False);
  EXPECT_EQ(processWideErrors, 0);
  EXPECT_EQ(display->trap([] {}), 0) << "an earlier error leaked into the next trap";
}

TEST_F(TrappedDisplayTest, ABrokenConnectionIsNoLongerUsed) {
  // The backend's process-wide I/O handler returns instead of ending the process; so does this one.
  XIOErrorHandler previous = XSetIOErrorHandler([](Display*) { return 0; });
  shutdown(ConnectionNumber(display->display()), SHUT_RDWR);
  EXPECT_NE(display->trap([&] { XNoOp(display->display()); }), 0);
  EXPECT_FALSE(display->alive());
  EXPECT_NE(display->trap([] {}), 0);
  XSetIOErrorHandler(previous);
}

}  // namespace
}  // namespace windowstest
