// The X11 pasteboard under the test desktop (tools/test-desktop.sh): what a
// paste costs in clipboard work.
//
// - Snapshot of a typical text clipboard: a GTK application's text, six
//   types, each converted from the owner (change count before and after).
// - Snapshot of a large image: 6 MB from xclip, received in increments.
// - Write and own: dictated text with the history markers, taken in one
//   claim and counted by the time it returns.
// - The change count alone: one round trip to the server.
// - The longest the main loop stalls on a hostile owner: one that answers
//   each of 100 targets just within its patience, and one whose increments
//   trickle; the snapshot gives up at its deadline either way.

#include <benchmark/benchmark.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "support/HostileClipboardOwner.h"
#include "support/Subprocess.h"

namespace {

using platform::Bytes;

const std::string ownerApp =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "desktop" / "apps" / "clipboard_owner.py")
        .string();

struct Desktop {
  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<linuxdesktop::X11Connection> x11 = linuxdesktop::X11Connection::open();
  std::unique_ptr<linuxdesktop::X11Pasteboard> board =
      x11 ? std::make_unique<linuxdesktop::X11Pasteboard>(x11.get(), loop) : nullptr;

  // Waits until another client has taken CLIPBOARD.
  bool taken(std::int64_t before) {
    return loop.runUntil([&] { return board->changeCount() != before; }, 10);
  }
};

// A stopped owner: SIGTERM, then the subprocess reaps it.
struct Owner {
  explicit Owner(std::vector<std::string> argv) : process(std::move(argv)) {}
  ~Owner() { process.signal(SIGTERM); }
  testsupport::Subprocess process;
};

std::size_t snapshotBytes(platform::Pasteboard& board) {
  std::size_t total = 0;
  std::int64_t before = board.changeCount();
  // 70 MB: over the session's budget, so the budget here is the benchmark's own.
  auto copy = board.snapshot(std::numeric_limits<std::int64_t>::max());
  if (!copy) return 0;
  for (const auto& item : *copy) {
    for (const auto& [type, data] : item.entries) total += data.size();
  }
  return board.changeCount() == before ? total : 0;
}

void snapshot(benchmark::State& state, Desktop& desktop) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = snapshotBytes(*desktop.board);
    if (bytes == 0) state.SkipWithError("the snapshot failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void BM_SnapshotGtkText(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.board) return state.SkipWithError("no X display: start the test desktop");
  std::int64_t before = desktop.board->changeCount();
  Owner owner({"/usr/bin/python3", ownerApp, "text", "Meeting moved to 3 pm, see the agenda in the shared folder."});
  if (!desktop.taken(before)) return state.SkipWithError("the GTK owner did not take CLIPBOARD");
  snapshot(state, desktop);
}
BENCHMARK(BM_SnapshotGtkText)->Unit(benchmark::kMillisecond)->UseRealTime();

void snapshotOfXclip(benchmark::State& state, std::size_t size) {
  Desktop desktop;
  if (!desktop.board) return state.SkipWithError("no X display: start the test desktop");
  Bytes image(size);
  std::mt19937 random(7);
  for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
  std::int64_t before = desktop.board->changeCount();
  Owner owner({"/bin/sh", "-c", "exec /usr/bin/xclip -quiet -selection clipboard -t image/png -i 2>/dev/null"});
  owner.process.write(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  owner.process.closeInput();
  if (!desktop.taken(before)) return state.SkipWithError("xclip did not take CLIPBOARD");
  snapshot(state, desktop);
}

void BM_SnapshotLargeImage(benchmark::State& state) { snapshotOfXclip(state, 6 << 20); }
BENCHMARK(BM_SnapshotLargeImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Larger than a pasteboard copy may hold: the longest transfer a real owner
// makes that the snapshot still reads whole before it is found too large.
void BM_SnapshotSeventyMegabytes(benchmark::State& state) { snapshotOfXclip(state, 70 << 20); }
BENCHMARK(BM_SnapshotSeventyMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void stallOnHostileOwner(benchmark::State& state, const testsupport::HostileClipboardOwner::Behaviour& behaviour) {
  Desktop desktop;
  if (!desktop.board) return state.SkipWithError("no X display: start the test desktop");
  testsupport::HostileClipboardOwner owner(behaviour);
  if (!owner.ready()) return state.SkipWithError("the hostile owner did not take CLIPBOARD");
  for (auto _ : state) {
    if (snapshotBytes(*desktop.board) != 0) state.SkipWithError("the hostile owner was read");
  }
}

void BM_StallOnSlowOwner(benchmark::State& state) { stallOnHostileOwner(state, {.targets = 100, .answerDelay = 0.45}); }
BENCHMARK(BM_StallOnSlowOwner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_StallOnTricklingOwner(benchmark::State& state) {
  stallOnHostileOwner(state, {.targets = 1, .bytes = 400 << 10, .chunkBytes = 4 << 10, .chunkDelay = 0.1});
}
BENCHMARK(BM_StallOnTricklingOwner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_WriteAndOwn(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.board) return state.SkipWithError("no X display: start the test desktop");
  for (auto _ : state) {
    if (!desktop.board->writeText("Dictated text, pasted through the clipboard.", true)) {
      state.SkipWithError("the write failed");
    }
    benchmark::DoNotOptimize(desktop.board->changeCount());
  }
}
BENCHMARK(BM_WriteAndOwn)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ChangeCount(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.board) return state.SkipWithError("no X display: start the test desktop");
  for (auto _ : state) benchmark::DoNotOptimize(desktop.board->changeCount());
}
BENCHMARK(BM_ChangeCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
