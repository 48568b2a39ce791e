// The wire protocol on the reader's and the writer's hot paths: decoding a
// typical command and the largest "insert" line, and writing a small reply.

#include <string>

#include <benchmark/benchmark.h>

#include "native/protocol/Command.h"
#include "native/protocol/LineFramer.h"
#include "native/protocol/Message.h"

namespace {

// Builds an insert command of exactly the given number of bytes, without a line end. bytes must
// cover head and tail, since the subtraction below is unsigned and would wrap.
std::string insertLine(std::size_t bytes) {
  std::string head = R"({"id":"42","method":"insert","target":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":")";
  std::string tail = R"("})";
  std::string text;
  // Already in JSON's escaped form, because the text goes between head and tail without any
  // escaping; the accents are two-byte UTF-8.
  const std::string words = "Dictated text with accents \xc3\xa9\xc3\xa8 and \\n escapes and \\\"quotes\\\". ";
  while (text.size() + head.size() + tail.size() < bytes) text += words;
  // The loop above can overshoot by part of a phrase. This cut counts bytes, so it can land inside
  // an escape or an accent.
  text.resize(bytes - head.size() - tail.size());
  while (!text.empty() && (text.back() == '\\' || (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80 ||
                           static_cast<unsigned char>(text.back()) >= 0xC0)) {
    text.back() = 'x';
  }
  return head + text + tail;
}

void decodeSmallCommand(benchmark::State& state) {
  const std::string line = R"({"id":"17","method":"insert","target":"6F9619FF-8B86-D011","text":"hello there","submit":false})";
  // One decoder serves all iterations, so its construction is not timed.
  native::CommandDecoder decoder;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.decode(line));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(decodeSmallCommand);

// Framing (U+FFFD check, line end) and decoding of a line at the limit.
void decodeLargestInsert(benchmark::State& state) {
  const std::string line = insertLine(native::LineFramer::maxLineBytes);
  native::CommandDecoder decoder;
  native::LineFramer framer;
  // The line feed comes on top of the limit: the line alone fills maxLineBytes.
  const std::string chunk = line + "\n";
  for (auto _ : state) {
    framer.feed(chunk, [&](const native::LineFramer::Line& framed) {
      auto command = decoder.decode(framed.bytes);
      // Without this, a refused line would be timed as if it had decoded.
      if (!command) state.SkipWithError("the line did not decode");
      benchmark::DoNotOptimize(command);
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(decodeLargestInsert)->Unit(benchmark::kMillisecond);

void emitSmallReply(benchmark::State& state) {
  for (auto _ : state) {
    // The nested message is built inside the loop, so its construction is timed along with
    // serialise.
    native::Message reply = native::successReply("17", native::Message{{"verification", "valueVerified"},
                                                                       {"insertionPoint", {{"x", 412.5}, {"y", 88}}}});
    benchmark::DoNotOptimize(native::serialise(reply));
  }
}
BENCHMARK(emitSmallReply);

}  // namespace

BENCHMARK_MAIN();
