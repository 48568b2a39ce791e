// One verification check of a pending insertion on the simulated desktop,
// with a field value of 100000 UTF-16 code units: the field is read back and
// every proof is tried, because the paste has not arrived (the check that
// repeats up to 21 times, 50 ms apart). Reports the time of one check and the
// accessibility calls it makes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/text/Text.h"
#include "native/session/Session.h"
#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

constexpr std::size_t fieldLength = 100000;
constexpr std::size_t textLength = 40;

// Prose with spaces and line feeds, so that the whitespace-blind proofs work.
base::Text prose(std::size_t length) {
  const std::u16string_view sentence = u"The review moved to Thursday, so the draft can wait a day.\n";
  base::Text text;
  while (text.size() < length) text += sentence;
  text.resize(length);
  return text;
}

// A session whose focused field drops the paste, with an insertion waiting
// on it after its first check.
struct PendingInsertion {
  PendingInsertion() {
    sim::SimApplication& app = desk.addApplication({100, {"com.example.Notes"}});
    field = &app.addWindow(7, {{50, 60}, {800, 600}}).addTextField(u"AXTextArea");
    field->setValue(prose(fieldLength - textLength));
    field->ignoresInput = true;
    app.focus(*field);
    desk.activate(100);
    desk.pasteboard.externalWriteString("the user's words");
    send({{"id", "c"}, {"method", "capture"}});
    auto captured = nlohmann::json::parse(output.take().back());
    send({{"id", "i"},
          {"method", "insert"},
          {"text", std::string(textLength, 'w')},
          {"target", captured["result"]["target"]}});
    loop.advance(0.1);
  }
  void send(const nlohmann::json& command) {
    session.handle(*decoder.decode(command.dump()));
    loop.runUntilIdle();
  }

  sim::VirtualLoop loop;
  sim::SimDesktop desk{loop};
  platform::Desktop desktop = desk.desktop();
  native::CapturedOutput output;
  native::Session session{desktop, output};
  native::CommandDecoder decoder;
  sim::SimTextField* field = nullptr;
};

void BM_PendingCheck(benchmark::State& state) {
  auto pending = std::make_unique<PendingInsertion>();
  int checksLeft = 20;
  std::size_t calls = 0;
  std::int64_t checks = 0;
  for (auto _ : state) {
    if (checksLeft == 1) {  // the last check ends the insertion: start another
      state.PauseTiming();
      pending = std::make_unique<PendingInsertion>();
      checksLeft = 20;
      state.ResumeTiming();
    }
    std::size_t before = pending->desk.accessibility.calls;
    pending->loop.advance(0.05);
    calls += pending->desk.accessibility.calls - before;
    ++checks;
    --checksLeft;
  }
  state.counters["axCallsPerCheck"] = static_cast<double>(calls) / static_cast<double>(checks);
}
BENCHMARK(BM_PendingCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
