// The ending signals as the program takes them: an end the program adds
// after a signal came, while it is still starting, runs all the same.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/shared/session/TerminationSignals.h"

namespace {

bool eventually(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(TerminationSignals, EndsAddedBeforeAndAfterTheSignalEachRunOnce) {
  linuxdesktop::TerminationSignals signals;
  std::atomic<int> first{0}, second{0};
  signals.onSignal([&] { ++first; });
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(eventually([&] { return first == 1; }));
  signals.onSignal([&] { ++second; });
  EXPECT_EQ(second, 1) << "an end added after the signal must run";
  ASSERT_EQ(raise(SIGHUP), 0);  // a later signal does nothing more
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
