// The insertion proofs and the browser policy against slow, plainly correct
// statements of them, on any UTF-16 input: lengths in code units, surrogate
// pairs (and lone halves), combining marks, every kind of white space.
//
// The input is three texts (original, text, observed) as UTF-16 code units,
// separated by the code unit 0xFFFF.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/unicode/Normalization.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionProof.h"
#include "core/insertion/References.h"

namespace {

using base::Text;
namespace Proof = core::InsertionProof;
namespace Browser = core::BrowserInsertionPolicy;

// Aborts rather than returns, so that the fuzzer takes a broken property for a crash; unlike
// assert, it also works under NDEBUG.
void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// Reads each unit low byte first and ignores an odd last byte. The bytes 61 00 FF FF 62 00 give
// "a", "b" and an empty text.
std::vector<Text> texts(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> out(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0xFFFF) {
      out.emplace_back();
    } else {
      out.back().push_back(unit);
    }
  }
  // Missing texts become empty and those after the third are dropped, so the caller can index all
  // three for any input.
  out.resize(3);
  return out;
}

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

void checkChunks(const Text& text) {
  auto chunks = Browser::unicodeChunks(text);
  Text joined;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const auto& chunk = chunks[i];
    bool last = i + 1 == chunks.size();
    check(!chunk.empty() && chunk.size() <= Browser::chunkSize, "a chunk is empty or too long");
    if (!last) {
      // One unit short is allowed, so that a surrogate pair can move whole into the next chunk.
      check(chunk.size() >= Browser::chunkSize - 1, "a chunk but the last is short");
      // Only a full chunk is judged. If the limit falls after two high halves and before a low
      // one, the chunk stops a unit early and may end in the first, lone half.
      check(!(isHigh(chunk.back()) && chunk.size() == Browser::chunkSize), "a surrogate pair was split");
    }
    joined += chunk;
  }
  check(joined == text, "the chunks do not add up to the text");
}

void checkActions(const Text& text) {
  // Tab and carriage return are refused too; line feed is the one control character let through.
  bool refused = std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c <= 0x1F && c != u'\n') || (c >= 0x7F && c <= 0x9F);
  });
  auto actions = Browser::inputActions(text);
  check(actions.has_value() != refused, "control characters judged wrongly");
  if (!actions) return;
  Text typed;
  for (const auto& action : *actions) {
    typed += action.kind == Browser::TextAction::Kind::lineBreak ? Text(u"\n") : action.units;
  }
  check(typed == text, "the actions do not type the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = texts(data, size);
  const Text& original = parts[0];
  const Text& text = parts[1];
  const Text& observed = parts[2];

  check(Proof::compact(observed) == core::reference::compact(observed), "compact");
  check(Proof::insertedSomewhere(original, text, observed) ==
            core::reference::insertedSomewhere(original, text, observed),
        "insertedSomewhere");
  // The reference side compacts all three texts first and then runs the plain proof on them.
  check(Proof::insertedSomewhereIgnoringWhitespace(original, text, observed) ==
            core::reference::insertedSomewhere(core::reference::compact(original), core::reference::compact(text),
                                               core::reference::compact(observed)),
        "insertedSomewhereIgnoringWhitespace");
  check(Proof::matchesIgnoringWhitespace(original, observed) ==
            base::canonicallyEqual(core::reference::compact(observed), core::reference::compact(original)),
        "matchesIgnoringWhitespace");

  // expected: a replacement of a range inside original, in code units.
  auto location = static_cast<std::int64_t>(observed.size() % (original.size() + 2));
  // With 5 units in original, location runs from 0 to 6 and length from 0 to 2, so ranges past the
  // end occur too: location 4 with length 2 is outside, 3 with 2 just fits.
  auto length = static_cast<std::int64_t>(text.size() % 3);
  auto expected = Proof::expected(original, location, length, text);
  bool inside = location <= static_cast<std::int64_t>(original.size()) &&
                static_cast<std::int64_t>(original.size()) - location >= length;
  check(expected.has_value() == inside, "expected: range judged wrongly");
  if (expected) {
    Text manual = original.substr(0, static_cast<std::size_t>(location)) + text +
                  original.substr(static_cast<std::size_t>(location + length));
    check(*expected == manual, "expected");
    // Claimed only for a non-empty text at a caret: a replacement (length above 0) also removes
    // units of original.
    check(Proof::insertedSomewhere(original, text, *expected) || length != 0 || text.empty(),
          "an insertion at a caret is always found somewhere");
  }
  // Locations from -3 and lengths of -2, 5 or 12 bring in negative and overlong selections; the
  // result must still lie within original.
  auto clamped = Proof::clampedSelection(location - 3, length * 7 - 2, static_cast<std::int64_t>(original.size()));
  check(clamped.location >= 0 && clamped.length >= 0 &&
            clamped.location + clamped.length <= static_cast<std::int64_t>(original.size()),
        "clampedSelection");

  checkChunks(text);
  checkActions(text);
  check(Browser::editableText(text, true).empty(), "a blank editor holds nothing");
  return 0;
}
