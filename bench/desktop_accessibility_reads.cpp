// The accessibility reads of a capture, against a focused GtkEntry of the
// GTK fields app on the test desktop (tools/test-desktop.sh): one attribute
// read, the focused-element lookup, and the reads of a whole capture (about
// 30 asked for, of which 25 reach the application), whose 99th
// percentile must stay under 5 ms. The frontmost process is given as the
// app's: finding it through X11 is not measured here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "native/session/fields/CaptureReads.h"
#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "support/FieldsApp.h"

namespace {

using platform::Attribute;

using platform::Element;

struct Desktop {
  testsupport::FieldsApp app{"entry"};
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::AtspiAccessibility ax{loop, [this] { return std::optional<base::Pid>(app.pid()); }};

  Desktop() { app.set("entry", "a field with some text 😀 in it"); }
  std::optional<Element> focused() {
    platform::AXResult result = ax.copyAttributeValue(ax.systemWide(), Attribute::focusedElement);
    if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
    const Element* element = result.value->get<Element>();
    return element != nullptr ? std::optional<Element>(*element) : std::nullopt;
  }
};

Desktop& desktop() {
  static Desktop shared;
  return shared;
}

// The reads a capture asks for, of the focused field and its window, through
// the answers the capture keeps for itself: what it asks anew (the second
// reads of role, subrole and description, the trusted value, the kind's
// classes and identifier) goes to the application again, the rest once.
void captureReads(platform::Accessibility& ax, const Element& field) {
  native::CaptureReads answers(ax);
  auto read = [&](const Element& element, platform::Attribute attribute) {
    benchmark::DoNotOptimize(answers.copyAttributeValue(element, attribute));
  };
  auto readAnew = [&](platform::Attribute attribute) {
    answers.askAnew(attribute);
    read(field, attribute);
  };
  read(field, Attribute::role);
  read(field, Attribute::subrole);
  read(field, Attribute::description);
  benchmark::DoNotOptimize(answers.isAttributeSettable(field, Attribute::selectedText));
  readAnew(Attribute::role);
  readAnew(Attribute::subrole);
  readAnew(Attribute::description);
  benchmark::DoNotOptimize(answers.getPid(field));
  read(field, Attribute::selectedTextRange);
  for (int value = 0; value < 2; ++value) {  // the value as seen, then the trusted one
    read(field, Attribute::children);
    read(field, Attribute::classList);
    if (value == 1) answers.askAnew(Attribute::value);
    read(field, Attribute::value);
  }
  for (int lookup = 0; lookup < 2; ++lookup) {  // the window's frame, then the window itself
    platform::AXResult window = answers.copyAttributeValue(field, Attribute::window);
    if (lookup == 0 && window.value && window.value->get<Element>() != nullptr) {
      read(*window.value->get<Element>(), Attribute::position);
      read(*window.value->get<Element>(), Attribute::size);
    }
  }
  benchmark::DoNotOptimize(answers.getPid(field));
  read(field, Attribute::role);
  read(field, Attribute::position);
  read(field, Attribute::size);
  read(field, Attribute::identifier);
  readAnew(Attribute::classList);
  readAnew(Attribute::identifier);
}

void reportPercentiles(benchmark::State& state, std::vector<double>& milliseconds) {
  if (milliseconds.empty()) return;
  std::sort(milliseconds.begin(), milliseconds.end());
  auto at = [&](double fraction) {
    return milliseconds[static_cast<std::size_t>(fraction * (milliseconds.size() - 1))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = milliseconds.back();
}

template <class Body>
void timed(benchmark::State& state, Body body) {
  std::vector<double> milliseconds;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  reportPercentiles(state, milliseconds);
}

void requireField(benchmark::State& state, const std::optional<Element>& field) {
  if (!field) state.SkipWithError("no focused field: run under the test desktop");
}

void BM_ReadRole(benchmark::State& state) {
  std::optional<Element> field = desktop().focused();
  requireField(state, field);
  if (field) timed(state, [&] { benchmark::DoNotOptimize(desktop().ax.copyAttributeValue(*field, Attribute::role)); });
}
BENCHMARK(BM_ReadRole)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ReadValue(benchmark::State& state) {
  std::optional<Element> field = desktop().focused();
  requireField(state, field);
  if (field) timed(state, [&] { benchmark::DoNotOptimize(desktop().ax.copyAttributeValue(*field, Attribute::value)); });
}
BENCHMARK(BM_ReadValue)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ReadSelectedTextRange(benchmark::State& state) {
  std::optional<Element> field = desktop().focused();
  requireField(state, field);
  if (field) {
    timed(state, [&] { benchmark::DoNotOptimize(desktop().ax.copyAttributeValue(*field, Attribute::selectedTextRange)); });
  }
}
BENCHMARK(BM_ReadSelectedTextRange)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_FocusedElementLookup(benchmark::State& state) {
  requireField(state, desktop().focused());
  timed(state, [&] { benchmark::DoNotOptimize(desktop().focused()); });
}
BENCHMARK(BM_FocusedElementLookup)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_CaptureReads(benchmark::State& state) {
  requireField(state, desktop().focused());
  timed(state, [&] {
    std::optional<Element> field = desktop().focused();
    if (field) captureReads(desktop().ax, *field);
  });
}
BENCHMARK(BM_CaptureReads)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
