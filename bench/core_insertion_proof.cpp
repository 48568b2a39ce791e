// The proofs one verification check runs against a field value of 100000
// UTF-16 code units (the largest text an insertion accepts). Each must stay
// under one millisecond.
//
// The field holds dictated prose: sentences, spaces and line feeds, some
// emoji (one with a skin-tone modifier, one flag), decomposed and precomposed
// accented letters.

#include <benchmark/benchmark.h>

#include <array>
#include <optional>

#include "base/text/Text.h"
#include "core/insertion/InsertionProof.h"

namespace {

using base::Text;
namespace proof = core::InsertionProof;

constexpr std::size_t fieldLength = 100000;

constexpr std::array<std::u16string_view, 12> sentences = {
    u"The meeting moved to Thursday afternoon, so the review has to wait. ",
    u"Please send the cafe\u0301 receipts to the finance team before Friday. ",
    u"I think the na\u00EFve approach works for now \U0001F44D\U0001F3FD and we can refine it later. ",
    u"Let's book the flight to Paris \U0001F1EB\U0001F1F7 once the budget is approved. ",
    u"The new draft reads much better than the old one. ",
    u"Remind me to call the supplier about the delayed shipment. ",
    u"We should ask the design team whether the colours match the brand guide. ",
    u"The r\u00E9sume\u0301 is attached; the references follow in a separate message. ",
    u"Thanks for the quick reply \U0001F600 it really helps. ",
    u"The numbers for the third quarter are in the shared folder. ",
    u"Could you move the stand-up to half past nine tomorrow? ",
    u"The workshop went well and the team wants another one next month.\n",
};

// Prose of exactly `length` code units, never ending inside a surrogate pair.
Text prose(std::size_t length) {
  Text text;
  for (std::size_t i = 0; text.size() < length; ++i) text += sentences[(i * 7) % sentences.size()];
  text.resize(length);
  if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.back() = u'.';
  return text;
}

const Text dictated = u"Also, the cafe\u0301 on the corner closes early on Sundays \U0001F600 so let's meet at ten.";

// A dictation inserted at a caret after a space in the middle of the field.
struct Insertion {
  Text original = prose(fieldLength - dictated.size());
  std::size_t caret = original.find(u' ', original.size() / 2) + 1;
  Text expected = *proof::expected(original, static_cast<std::int64_t>(caret), 0, dictated);
  std::optional<Text> observed = expected;
};

const Insertion& insertion() {
  static const Insertion value;
  return value;
}

void expected(benchmark::State& state) {
  const Insertion& in = insertion();
  for (auto _ : state)
    benchmark::DoNotOptimize(proof::expected(in.original, static_cast<std::int64_t>(in.caret), 0, dictated));
}
BENCHMARK(expected);

// The building block of the whitespace-blind proofs.
void compact(benchmark::State& state) {
  const Insertion& in = insertion();
  for (auto _ : state) benchmark::DoNotOptimize(proof::compact(*in.observed));
}
BENCHMARK(compact);

void containsInserted(benchmark::State& state) {
  const Insertion& in = insertion();
  for (auto _ : state) benchmark::DoNotOptimize(proof::containsInserted(dictated, in.observed));
}
BENCHMARK(containsInserted);

// The field rewrapped the text: line feeds became spaces and back.
void matchesIgnoringWhitespace(benchmark::State& state) {
  const Insertion& in = insertion();
  Text rewrapped = *in.observed;
  for (auto& unit : rewrapped) unit = unit == u'\n' ? u' ' : unit == u' ' ? u'\n' : unit;
  const std::optional<Text> observed = rewrapped;
  if (!proof::matchesIgnoringWhitespace(in.expected, observed)) state.SkipWithError("no match");
  for (auto _ : state) benchmark::DoNotOptimize(proof::matchesIgnoringWhitespace(in.expected, observed));
}
BENCHMARK(matchesIgnoringWhitespace);

// A short, common text that occurs some 2000 times in the field.
struct ManyOccurrences {
  Text text = u"the ";
  Text original = prose(fieldLength - text.size());
  std::optional<Text> observed;
};

// The text landed near the end of the field, after every other occurrence.
void insertedSomewhereManyOccurrences(benchmark::State& state) {
  ManyOccurrences many;
  const std::size_t at = many.original.rfind(u"Thursday");
  many.observed = *proof::expected(many.original, static_cast<std::int64_t>(at), 0, many.text);
  if (!proof::insertedSomewhere(many.original, many.text, many.observed)) state.SkipWithError("not found");
  for (auto _ : state) benchmark::DoNotOptimize(proof::insertedSomewhere(many.original, many.text, many.observed));
}
BENCHMARK(insertedSomewhereManyOccurrences);

// The field also changed elsewhere, so no occurrence restores the original
// and every one of them is tried.
void insertedSomewhereManyOccurrencesNone(benchmark::State& state) {
  ManyOccurrences many;
  Text observed = *proof::expected(many.original, 10, 0, many.text);
  observed[observed.size() - 3] = u'!';
  many.observed = observed;
  if (proof::insertedSomewhere(many.original, many.text, many.observed)) state.SkipWithError("found");
  for (auto _ : state) benchmark::DoNotOptimize(proof::insertedSomewhere(many.original, many.text, many.observed));
}
BENCHMARK(insertedSomewhereManyOccurrencesNone);

// The field also swapped an accent before the insertion: the removals part
// from the original at a combining mark, so none of them is settled by the
// characters where they part, and each is judged in decomposed form.
void insertedSomewhereManyOccurrencesAtAMark(benchmark::State& state) {
  ManyOccurrences many;
  const std::size_t mark = many.original.find(u'\u0301');
  Text observed = *proof::expected(many.original, static_cast<std::int64_t>(mark + 10), 0, many.text);
  observed[mark] = u'\u0300';
  many.observed = observed;
  if (proof::insertedSomewhere(many.original, many.text, many.observed)) state.SkipWithError("found");
  for (auto _ : state) benchmark::DoNotOptimize(proof::insertedSomewhere(many.original, many.text, many.observed));
}
BENCHMARK(insertedSomewhereManyOccurrencesAtAMark);

// The field dropped the space before the inserted text: only the compacted
// values prove the insertion.
void insertedSomewhereIgnoringWhitespace(benchmark::State& state) {
  const Insertion& in = insertion();
  Text observed = *in.observed;
  observed.erase(in.caret - 1, 1);
  observed.push_back(u' ');
  const std::optional<Text> seen = observed;
  if (proof::insertedSomewhere(in.original, dictated, seen) ||
      !proof::insertedSomewhereIgnoringWhitespace(in.original, dictated, seen))
    state.SkipWithError("setup");
  for (auto _ : state)
    benchmark::DoNotOptimize(proof::insertedSomewhereIgnoringWhitespace(in.original, dictated, seen));
}
BENCHMARK(insertedSomewhereIgnoringWhitespace);

}  // namespace

BENCHMARK_MAIN();
