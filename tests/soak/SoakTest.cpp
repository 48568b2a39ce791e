// A million mixed command lines through one process: valid commands of every
// kind, lines that are not commands, oversized lines and ill-formed UTF-8.
// Every line is answered, and the process's resident memory after the run
// stays within 2 MB of what it was after the first 10000.

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/ProcessStatus.h"
#include "support/Subprocess.h"

namespace {

using testsupport::Subprocess;

constexpr int commandCount = 1000000;
constexpr int warmUp = 10000;
// One byte more than the longest line the protocol takes.
constexpr std::size_t oversized = 650001;

long residentKilobytes(pid_t pid) { return testsupport::statusKilobytes(pid, "VmRSS"); }

// The i-th line; every line gets exactly one line back.
std::string line(int i) {
  std::string id = std::to_string(i);
  // The remainder picks the kind, so the kinds take turns evenly and the warm-up has already seen
  // each of them.
  switch (i % 12) {
    case 0: return R"({"id":")" + id + R"(","method":"cancel"})";
    case 1: return R"({"id":")" + id + R"(","method":"status","checkAccessibility":false})";
    case 2: return R"({"id":")" + id + R"(","method":"configure","selectToEdit":true,"holdShortcut":"Fn"})";
    case 3: return R"({"id":")" + id + R"(","method":"readings","text":"今日は良い天気です"})";
    case 4: return R"({"id":")" + id + R"(","method":"capture"})";
    case 5: return R"({"id":")" + id + R"(","method":"insert","text":"hello","target":"stale"})";
    case 6: return R"({"id":")" + id + R"(","method":"screen","target":"stale"})";
    case 7: return R"({"id":")" + id + R"(","method":"nonsense","extra":[1,{"a":null}]})";
    case 8: return "not json " + id;
    // The two stray bytes sit inside the id, so they have to pass through the reply as well.
    case 9: return "{\"id\":\"" + id + "\xff\xfe\",\"method\":\"cancel\"}";
    case 10: return R"({"id":)" + id + R"(,"method":"cancel"})";
    default:
      // Reached only when i leaves 11 by 12 as well, so every 30000 lines: 11, 30011, up to
      // 990011, 34 in all. The first falls within the warm-up, so a buffer grown for it is already
      // in the first measurement.
      if (i % 10000 == 11) return std::string(oversized, 'x');
      return R"({"id":")" + id + R"(","method":"configure","stopOnCaretMove":false})";
  }
}

TEST(Soak, AMillionMixedLinesAreAllAnsweredWithoutGrowing) {
  Subprocess process({VELIMAR_NATIVE_PATH}, {"VELIMAR_DESKTOP=sim"});
  // Shared by the two threads: the reader counts, the main thread polls. afterWarmUp needs no
  // atomic, as it is read only after the join.
  std::atomic<int> answered{0};
  long afterWarmUp = 0;
  // Replies must be drained while commands are written; otherwise both pipes fill and the two
  // processes wait for each other.
  std::thread reader([&] {
    while (process.readLine(std::chrono::seconds(30))) {
      if (++answered == warmUp) afterWarmUp = residentKilobytes(process.pid());
    }
  });
  std::string batch;
  for (int i = 0; i < commandCount; ++i) {
    batch += line(i);
    batch += '\n';
    // Batches of about 64 KiB spare a write for each line.
    if (batch.size() > (1 << 16)) {
      process.write(batch);
      batch.clear();
    }
  }
  process.write(batch);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (answered < commandCount && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Measured while the input is still open, since the program ends once it is closed. That end
  // also stops the reader's loop, so the join has to come after it.
  long afterRun = residentKilobytes(process.pid());
  process.closeInput();
  reader.join();
  EXPECT_EQ(answered, commandCount);
  EXPECT_EQ(process.wait(), 0);
  // Zero means that the warm-up count was never reached or nothing was measured, and the
  // difference below would say nothing.
  ASSERT_GT(afterWarmUp, 0);
  EXPECT_LE(afterRun - afterWarmUp, 2048) << "resident after 10000 lines: " << afterWarmUp << " kB, after "
                                          << commandCount << ": " << afterRun << " kB";
  std::printf("resident memory: %ld kB after %d lines, %ld kB after %d\n", afterWarmUp, warmUp, afterRun,
              commandCount);
}

}  // namespace
