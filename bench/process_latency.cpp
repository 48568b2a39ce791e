// The whole program through its pipes: the round trip of "cancel" against a
// bare pipe echo (cat) in the same run, the start-up to the first reply, and
// the resident memory of an idle process.

#include <chrono>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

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

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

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

}  // namespace

BENCHMARK_MAIN();
