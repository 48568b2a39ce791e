// insertedSomewhere answers without removing every occurrence in turn; these
// cases compare it with the loop that does.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "base/text/Text.h"
#include "core/insertion/InsertionProof.h"
#include "core/insertion/References.h"

namespace core {

using base::Text;

namespace {


// Letters that compose and decompose, marks of several combining classes
// (some outside the BMP, pairs of them sharing a high or a low half), Hangul
// that composes, decomposable characters outside the BMP (one decomposing
// into the BMP), and surrogate halves that pair up or stay alone.
const std::vector<char16_t> alphabet = {u'a',    u'b',    u'e',    u'\u00E9', u'\u0301', u'\u0316', u'\u1100',
                                        u'\u1161', u'\uAC00', 0xD83D,    0xDE00,    0xD834,    0xDD65,    0xDD6D,
                                        0xDD5E, 0xD804, 0xD838, 0xDD33,    0xD87E,    0xDC00,    u'\u4E3D'};

// Canonically equivalent spellings of one character.
const std::vector<std::pair<Text, Text>> spellings = {
    {u"\u00E9", u"e\u0301"},
    {u"\uAC00", u"\u1100\u1161"},
    {u"\u4E3D", u"\U0002F800"},
};

// The length in code units of the combining mark at i, or 0.
std::size_t markAt(const Text& t, std::size_t i) {
  if (i >= t.size()) return 0;
  UChar32 c = 0;
  std::size_t end = i;
  U16_NEXT(t.data(), end, t.size(), c);
  return u_getCombiningClass(c) != 0 ? end - i : 0;
}

UChar32 codePointAt(const Text& t, std::size_t i) {
  UChar32 c = 0;
  U16_NEXT(t.data(), i, t.size(), c);
  return c;
}

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  Text text(std::size_t maxLength) {
    Text t(pick(maxLength + 1), u'a');
    for (auto& unit : t) unit = alphabet[pick(alphabet.size())];
    return t;
  }
  std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

  // Rewrites that keep the text canonically equivalent and its length: marks
  // of different classes swapped, or one character composed while another is
  // decomposed.
  void respell(Text& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      const std::size_t first = markAt(t, i);
      const std::size_t second = first ? markAt(t, i + first) : 0;
      if (second && u_getCombiningClass(codePointAt(t, i)) != u_getCombiningClass(codePointAt(t, i + first)) &&
          pick(2))
        std::rotate(t.begin() + i, t.begin() + i + first, t.begin() + i + first + second);
    }
    const auto& [one, many] = spellings[pick(spellings.size())];
    const std::size_t composed = t.find(many);
    const std::size_t precomposed = t.find(one);
    if (composed != Text::npos && precomposed != Text::npos) {
      t.replace(precomposed, one.size(), many);
      t.replace(composed + (composed > precomposed ? many.size() - one.size() : 0), many.size(), one);
    }
  }

  Text observed(const Text& original, const Text& inserted) {
    Text t = original;
    t.insert(pick(original.size() + 1), inserted);
    switch (pick(5)) {
      case 0:
        break;
      case 1:
        respell(t);
        break;
      case 2:
        if (!t.empty()) t[pick(t.size())] = alphabet[pick(alphabet.size())];
        break;
      case 3:
        for (auto& unit : t) unit = alphabet[pick(alphabet.size())];
        break;
      default:
        t = text(original.size() + inserted.size() + 1);
        break;
    }
    return t;
  }

 private:
  std::mt19937 random_;
};

bool literallyInsertedSomewhere(const Text& original, const Text& text, const Text& observed) {
  for (std::size_t p = observed.find(text); p != Text::npos; p = observed.find(text, p + 1))
    if (Text(observed).erase(p, text.size()) == original) return true;
  return false;
}

testing::AssertionResult agreesWithReference(const Text& original, const Text& text, const Text& observed) {
  if (InsertionProof::insertedSomewhere(original, text, observed) ==
      reference::insertedSomewhere(original, text, observed))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "original " << testing::PrintToString(original) << " text "
                                     << testing::PrintToString(text) << " observed "
                                     << testing::PrintToString(observed);
}

TEST(InsertionProofInsertedSomewhere, AgreesWithRemovingEachOccurrence) {
  Generator generate(42);
  int truths = 0, onlyCanonical = 0;
  for (int round = 0; round < 300000; ++round) {
    const Text original = generate.text(round % 10 == 0 ? 40 : 8);
    const Text text = generate.pick(3) ? generate.text(3) : original.substr(generate.pick(original.size() + 1), 3);
    const Text observed = generate.observed(original, text);
    const bool expected = reference::insertedSomewhere(original, text, observed);
    ASSERT_TRUE(agreesWithReference(original, text, observed));
    truths += expected;
    onlyCanonical += expected && !literallyInsertedSomewhere(original, text, observed);
  }
  // The generator must reach both answers and the equivalent respellings.
  EXPECT_GT(truths, 10000);
  EXPECT_GT(onlyCanonical, 500);
}

TEST(InsertionProofInsertedSomewhere, AgreesOnPeriodicTextsWithManyOccurrences) {
  Generator generate(7);
  for (int round = 0; round < 20000; ++round) {
    const Text unit = generate.text(3) + u"a";
    Text original;
    for (std::size_t i = generate.pick(30); i > 0; --i) original += unit;
    const Text text = generate.pick(2) ? unit : unit + unit.substr(0, generate.pick(unit.size() + 1));
    const Text observed = generate.observed(original, text);
    ASSERT_TRUE(agreesWithReference(original, text, observed));
  }
}

// Values of some hundreds of units, respelled far from where they first part
// from the original, so that their decomposed forms agree well past it.
TEST(InsertionProofInsertedSomewhere, AgreesOnLongTextsRespelledFarAway) {
  Generator generate(11);
  int onlyCanonical = 0;
  for (int round = 0; round < 3000; ++round) {
    const Text original = generate.text(400);
    const Text text = generate.pick(2) ? generate.text(3) : original.substr(generate.pick(original.size() + 1), 3);
    const Text observed = generate.observed(original, text);
    ASSERT_TRUE(agreesWithReference(original, text, observed));
    onlyCanonical += reference::insertedSomewhere(original, text, observed) &&
                     !literallyInsertedSomewhere(original, text, observed);
  }
  EXPECT_GT(onlyCanonical, 50);
}

}  // namespace
}  // namespace core
