// The whole program through its pipes: the round trip of "cancel" against a
// bare pipe echo (cat) in the same run, the start-up to the first reply, the
// resident memory of an idle process and of one that has read the readings
// of the longest line, and a short "readings" after that long one.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ProcessStatus.h"
#include "support/Subprocess.h"

namespace {

using testsupport::Subprocess;
using Clock = std::chrono::steady_clock;

const std::string cancel = R"({"id":"1","method":"cancel"})";

void roundTrip(benchmark::State& state, Subprocess& process) {
  for (auto _ : state) {
    process.writeLine(cancel);
    if (!process.readLine()) state.SkipWithError("no answer");
  }
}

void roundTripOfCancel(benchmark::State& state) {
  Subprocess process({VELIMAR_NATIVE_PATH});
  roundTrip(state, process);
}
BENCHMARK(roundTripOfCancel)->UseRealTime();

void roundTripOfBarePipeEcho(benchmark::State& state) {
  Subprocess process({"/bin/cat"});
  roundTrip(state, process);
}
BENCHMARK(roundTripOfBarePipeEcho)->UseRealTime();

// From the start of the process to its first reply, with a warm cache.
void startUpToFirstReply(benchmark::State& state) {
  for (auto _ : state) {
    auto start = Clock::now();
    Subprocess process({VELIMAR_NATIVE_PATH});
    process.writeLine(cancel);
    if (!process.readLine()) state.SkipWithError("no answer");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    process.closeInput();
    process.wait();
  }
}
BENCHMARK(startUpToFirstReply)->UseManualTime()->Unit(benchmark::kMillisecond);

long residentKilobytes(pid_t pid) { return testsupport::statusKilobytes(pid, "VmRSS"); }

// Resident memory after the process answered a few commands and went idle.
void idleResidentMemory(benchmark::State& state) {
  Subprocess process({VELIMAR_NATIVE_PATH});
  for (const char* line : {R"({"id":"a","method":"status"})", R"({"id":"b","method":"cancel"})",
                           R"({"id":"c","method":"capture"})"}) {
    process.writeLine(line);
    process.readLine();
  }
  long kilobytes = 0;
  for (auto _ : state) kilobytes = residentKilobytes(process.pid());
  state.counters["residentMB"] = static_cast<double>(kilobytes) / 1024.0;
}
BENCHMARK(idleResidentMemory)->Iterations(1);

std::string readingsLine(const std::string& text) {
  return R"({"id":"r","method":"readings","text":")" + text + R"("})";
}

// A process that answered one "readings" of the longest line of prose.
std::unique_ptr<Subprocess> afterTheLongestReadings() {
  const std::string sentence = "午後は図書館へ行き、日本の古い町並みについての本を三冊借りました。";
  const std::size_t room = 650000 - readingsLine("").size();
  std::string text;
  while (text.size() + sentence.size() <= room) text += sentence;
  auto process = std::make_unique<Subprocess>(std::vector<std::string>{VELIMAR_NATIVE_PATH});
  process->writeLine(readingsLine(text));
  process->readLine(std::chrono::seconds(60));
  // Behind the long one: answered once its memory has gone back.
  process->writeLine(R"({"id":"c","method":"cancel"})");
  process->readLine();
  return process;
}

void residentMemoryAfterTheLongestReadings(benchmark::State& state) {
  auto process = afterTheLongestReadings();
  long resident = 0, anonymous = 0;
  for (auto _ : state) {
    resident = testsupport::statusKilobytes(process->pid(), "VmRSS");
    anonymous = testsupport::statusKilobytes(process->pid(), "RssAnon");
  }
  state.counters["residentMB"] = static_cast<double>(resident) / 1024.0;
  state.counters["anonymousMB"] = static_cast<double>(anonymous) / 1024.0;
}
BENCHMARK(residentMemoryAfterTheLongestReadings)->Iterations(1);

void shortReadingsAfterTheLongest(benchmark::State& state) {
  auto process = afterTheLongestReadings();
  const std::string line = readingsLine("今日は良い天気です");
  for (auto _ : state) {
    process->writeLine(line);
    if (!process->readLine()) state.SkipWithError("no answer");
  }
}
BENCHMARK(shortReadingsAfterTheLongest)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
