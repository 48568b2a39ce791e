// insertedSomewhere answers without removing every occurrence in turn; these
// cases compare it with the loop that does.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/insertion/InsertionProof.h"
#include "core/text/Text.h"

namespace core {
namespace {

bool referenceInsertedSomewhere(const Text& original, const Text& text, const std::optional<Text>& observed) {
  if (!observed || text.empty()) return false;
  if (observed->size() != original.size() + text.size()) return false;
  std::size_t from = 0;
  while (observed->size() - text.size() >= from) {
    const std::size_t found = observed->find(text, from);
    if (found == Text::npos) return false;
    Text remains = *observed;
    remains.erase(found, text.size());
    if (canonicallyEqual(remains, original)) return true;
    from = found + 1;
  }
  return false;
}

// Letters that compose and decompose, marks of two combining classes, Hangul
// that composes, and surrogate halves that pair up or stay alone.
const std::vector<char16_t> alphabet = {u'a', u'b', u'e', u'\u00E9', u'\u0301', u'\u0316',
                                        u'\u1100', u'\u1161', u'\uAC00', 0xD83D, 0xDE00};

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
  // of different classes swapped, or one letter composed while another is
  // decomposed.
  void respell(Text& t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      if ((t[i] == u'\u0301' && t[i + 1] == u'\u0316') || (t[i] == u'\u0316' && t[i + 1] == u'\u0301'))
        if (pick(2)) std::swap(t[i], t[i + 1]);
    }
    const std::size_t composed = t.find(u"e\u0301");
    const std::size_t precomposed = t.find(u'\u00E9');
    if (composed != Text::npos && precomposed != Text::npos) {
      t.replace(precomposed, 1, u"e\u0301");
      t.replace(composed + (composed > precomposed ? 1 : 0), 2, u"\u00E9");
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
        t[pick(t.size())] = alphabet[pick(alphabet.size())];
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

TEST(InsertionProofInsertedSomewhere, AgreesWithRemovingEachOccurrence) {
  Generator generate(42);
  int truths = 0, onlyCanonical = 0;
  for (int round = 0; round < 300000; ++round) {
    const Text original = generate.text(round % 10 == 0 ? 40 : 8);
    const Text text = generate.pick(3) ? generate.text(3) : original.substr(generate.pick(original.size() + 1), 3);
    const Text observed = generate.observed(original, text);
    const bool expected = referenceInsertedSomewhere(original, text, observed);
    ASSERT_EQ(InsertionProof::insertedSomewhere(original, text, observed), expected)
        << "original " << testing::PrintToString(original) << " text " << testing::PrintToString(text)
        << " observed " << testing::PrintToString(observed);
    truths += expected;
    onlyCanonical += expected && !literallyInsertedSomewhere(original, text, observed);
  }
  // The generator must reach both answers and the equivalent respellings.
  EXPECT_GT(truths, 10000);
  EXPECT_GT(onlyCanonical, 1000);
}

TEST(InsertionProofInsertedSomewhere, AgreesOnPeriodicTextsWithManyOccurrences) {
  Generator generate(7);
  for (int round = 0; round < 20000; ++round) {
    const Text unit = generate.text(3) + u"a";
    Text original;
    for (std::size_t i = generate.pick(30); i > 0; --i) original += unit;
    const Text text = generate.pick(2) ? unit : unit + unit.substr(0, generate.pick(unit.size() + 1));
    const Text observed = generate.observed(original, text);
    ASSERT_EQ(InsertionProof::insertedSomewhere(original, text, observed),
              referenceInsertedSomewhere(original, text, observed))
        << "original " << testing::PrintToString(original) << " text " << testing::PrintToString(text)
        << " observed " << testing::PrintToString(observed);
  }
}

}  // namespace
}  // namespace core
