// The end of the program: SIGTERM, SIGINT and SIGHUP end it in order with
// status 0 at any moment, from its first instant on, while lines arrive, and
// without waiting for a host that stopped reading or for queued work.

#include <chrono>
#include <cstdint>
#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/Subprocess.h"

namespace {

using testsupport::Subprocess;
using Clock = std::chrono::steady_clock;

Subprocess start() { return Subprocess({VELIMAR_NATIVE_PATH}, {"VELIMAR_DESKTOP=sim"}); }

// Whether the process catches SIGTERM, SIGINT and SIGHUP, one after the
// other: the first thing the program does, before its initialisers run.
// Until then it is the dynamic loader, which no program can keep a signal
// from.
bool takesSignals(pid_t pid) {
  const std::uint64_t ending = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & ending) == ending;
  }
  return false;
}

bool awaitTakesSignals(pid_t pid) {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!takesSignals(pid)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

// The host writing as fast as it can, valid and invalid lines mixed, until the program has gone.
std::thread flood(Subprocess& p, int lines) {
  return std::thread([&p, lines] {
    std::string batch;
    for (int i = 0; i < lines; ++i) {
      batch += i % 7 == 3 ? std::string("not a command\n")
                          : R"({"id":")" + std::to_string(i) + R"(","method":")" +
                                (i % 2 ? "cancel" : "status") + R"(","extra":[1,2,{"k":"v"}]})" + "\n";
      if (batch.size() > 4096) p.write(std::exchange(batch, {}));
    }
    p.write(batch);
  });
}

// GCC says so with __SANITIZE_THREAD__, clang 16 only through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER 1
#endif
#endif

TEST(End, EveryEndingSignalAtAnyMomentEndsWithStatusZero) {
#if defined(UNDER_THREAD_SANITIZER)
  // ThreadSanitizer's own thread, which starts before any code of the
  // program, may take a signal sent to the process; it hands it on only at
  // a call that it intercepts, which that thread never makes.
  GTEST_SKIP() << "a signal to the process can stay with ThreadSanitizer's own thread";
#endif
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
  for (int run = 0; run < 300; ++run) {
    int number = signals[run % 3];
    int delay = delayMicroseconds(random);
    SCOPED_TRACE("signal " + std::to_string(number) + " after " + std::to_string(delay) + " us");
    Subprocess p = start();
    ASSERT_TRUE(awaitTakesSignals(p.pid()));
    std::thread host = flood(p, 20000);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    p.signal(number);
    std::thread reader([&p] { p.readAll(std::chrono::seconds(5)); });
    std::optional<int> status = p.wait(std::chrono::seconds(10));
    reader.join();
    host.join();
    ASSERT_EQ(status, 0) << "killed or aborted instead of ending in order";
  }
}

// Replies pile up in a pipe nobody reads: the program waits to write them,
// with commands queued behind; a signal still ends it at once.
TEST(End, ASignalDoesNotWaitForAHostThatStoppedReading) {
  Subprocess p = start();
  std::thread host = flood(p, 20000);  // far more replies than the pipe holds
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto sent = Clock::now();
  p.signal(SIGTERM);
  std::optional<int> status = p.wait(std::chrono::seconds(5));
  auto took = Clock::now() - sent;
  host.join();
  EXPECT_EQ(status, 0);
  EXPECT_LT(took, std::chrono::seconds(1));
}

// Slow commands queued: the end comes once the one running now is done.
TEST(End, ASignalDoesNotWaitForTheCommandsQueuedBehind) {
  const std::string slow = R"({"id":"r","method":"readings","text":")" + std::string(15000, 'a') + "\"}";
  double one = 0;
  {
    Subprocess p = start();
    auto began = Clock::now();
    p.writeLine(slow);
    ASSERT_TRUE(p.readLine(std::chrono::seconds(60)));
    one = std::chrono::duration<double>(Clock::now() - began).count();
  }
  Subprocess p = start();
  std::string six;
  for (int i = 0; i < 6; ++i) six += slow + "\n";
  p.write(six);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto sent = Clock::now();
  p.signal(SIGTERM);
  std::optional<int> status = p.wait(std::chrono::seconds(60));
  double took = std::chrono::duration<double>(Clock::now() - sent).count();
  EXPECT_EQ(status, 0);
  EXPECT_LT(took, 2 * one + 0.5) << "one reading takes " << one << " s";
}

}  // namespace
