// ShortcutEngine::update runs for every key event of the session on the main
// thread, inside the event tap callback. This feeds it a session-like stream
// (typing, shortcuts, auto-repeats, the three chords) and counts the heap
// allocations made while the stream runs: there must be none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <vector>

#include "core/shortcuts/ShortcutEngine.h"

namespace {

std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  size = std::max<std::size_t>(size, 1);
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// Array and nothrow forms forward to these two in the standard library.
void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using core::ShortcutEngine;
using Kind = ShortcutEngine::Kind;

struct Event {
  keys::KeyEvent key;
  bool hasTarget;
};

constexpr std::uint64_t leftShift = 0x2, leftCommand = 0x8, leftControl = 0x1, fn = 0x800000;
constexpr std::int64_t fnKey = 63, leftShiftKey = 56, leftCommandKey = 55, leftControlKey = 59;
constexpr std::int64_t a = 0, c = 8, v = 9, e = 14, h = 4, l = 37, o = 31, space = 49, escape = 53, backspace = 51;

// One round of use that leaves every key up, so it can repeat forever.
class Session {
 public:
  std::vector<Event> events;

  void flags(std::int64_t code, std::uint64_t word) { events.push_back({{Kind::flags, code, word, false}, target_}); }
  void press(std::int64_t code, std::uint64_t word, int repeats = 0) {
    events.push_back({{Kind::down, code, word, false}, target_});
    for (int i = 0; i < repeats; ++i) events.push_back({{Kind::down, code, word, true}, target_});
    events.push_back({{Kind::up, code, word, false}, target_});
  }
  void type(std::initializer_list<std::int64_t> codes) {
    for (std::int64_t code : codes) press(code, 0);
  }
  void target(bool held) { target_ = held; }

 private:
  bool target_ = false;
};

std::vector<Event> sessionStream() {
  Session s;
  s.flags(leftShiftKey, leftShift);  // "Hello"
  s.press(h, leftShift);
  s.flags(leftShiftKey, 0);
  s.type({e, l, l, o, space});
  s.press(backspace, 0, 8);  // held Backspace
  s.flags(fnKey, fn);        // held dictation
  s.target(true);
  s.flags(fnKey, 0);
  s.type({a, space, e});  // typing while the insertion runs
  s.target(false);
  s.flags(fnKey, fn);  // hands-free dictation, ended with Escape
  s.target(true);
  s.press(space, fn, 3);
  s.flags(fnKey, 0);
  s.press(escape, 0, 2);
  s.target(false);
  s.flags(leftCommandKey, leftCommand);  // paste the last result
  s.flags(leftControlKey, leftCommand | leftControl);
  s.press(v, leftCommand | leftControl);
  s.flags(leftControlKey, leftCommand);
  s.press(c, leftCommand);  // copy
  s.flags(leftCommandKey, 0);
  return s.events;
}

void updateSessionStream(benchmark::State& state) {
  std::size_t beforeSetup = allocations.load(std::memory_order_relaxed);
  const std::vector<Event> stream = sessionStream();
  ShortcutEngine engine = *ShortcutEngine::make("Fn", "Fn+Space", "Command+Control+V", true);
  // Not zero: shows that the counting operator new is the one in use.
  std::size_t setupAllocations = allocations.load(std::memory_order_relaxed) - beforeSetup;

  std::size_t actionsPerRound = 0;  // shows that the stream reaches the rules
  for (const Event& event : stream) {
    actionsPerRound +=
        engine.update(event.key, event.hasTarget).action ? 1 : 0;
  }

  std::size_t next = 0;
  std::size_t before = allocations.load(std::memory_order_relaxed);
  for ([[maybe_unused]] auto _ : state) {
    const Event& event = stream[next];
    ShortcutEngine::Result result = engine.update(event.key, event.hasTarget);
    benchmark::DoNotOptimize(result);
    if (++next == stream.size()) next = 0;
  }
  std::size_t during = allocations.load(std::memory_order_relaxed) - before;
  if (during != 0) state.SkipWithError("ShortcutEngine::update allocated");

  state.counters["allocsPerEvent"] =
      benchmark::Counter(static_cast<double>(during), benchmark::Counter::kAvgIterations);
  state.counters["setupAllocs"] = static_cast<double>(setupAllocations);
  state.counters["eventsPerRound"] = static_cast<double>(stream.size());
  state.counters["actionsPerRound"] = static_cast<double>(actionsPerRound);
}

// One iteration is one event, so the time column is the time per event.
BENCHMARK(updateSessionStream)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
