/*
 * Pins down the checks made before text goes into a field that was captured earlier. The tests
 * cover three stages: whether the text and its target still qualify, whether a moved caret may be
 * followed, and whether a rebuilt field may stand in for one that is gone. The rules for a rebuilt
 * field are tested from one accepted example, which the refusal cases change one condition at a
 * time, so a refusal can be traced to that condition. The failure names are also tested as text,
 * since they must survive the way there and back.
 */
#include "core/insertion/InsertionGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace core {

using base::Text;

namespace {

using InsertionGuard::Failure;
using base::Range;

Text repeated(std::u16string_view piece, std::size_t times) {
  Text text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The order of the checks is part of the contract. Rows that break two rules show it: an empty
// text with process 8 and another element must report emptyText, and an oversized text with
// process 8 must report textTooLarge, not targetChanged.
TEST(InsertionGuardValidate, FirstFailingStepWins) {
  // The limit counts UTF-16 units, not characters. Both texts have exactly 100000 units, the
  // second from 50000 emoji, and both must pass; one unit more must fail.
  const Text bmpLimit(100000, u'a');
  const Text emojiLimit = repeated(u"😀", 50000);  // two code units each
  struct Case {
    const char* name;
    Text text;
    base::Pid currentPID;
    bool sameElement;
    // Absent means that validate accepts the row.
    std::optional<Failure> failure;
  };
  const std::vector<Case> cases = {
      {"limit in the BMP", bmpLimit, 7, true, std::nullopt},
      {"limit outside the BMP", emojiLimit, 7, true, std::nullopt},
      {"one unit over in the BMP", bmpLimit + u"a", 7, true, Failure::textTooLarge},
      {"one unit over outside the BMP", emojiLimit + u"a", 7, true, Failure::textTooLarge},
      {"one emoji over", emojiLimit + u"😀", 7, true, Failure::textTooLarge},
      {"empty before another process", u"", 8, false, Failure::emptyText},
      {"too large before another process", bmpLimit + u"a", 8, true, Failure::textTooLarge},
      {"another process", u"hi", 8, true, Failure::targetChanged},
      {"another element", u"hi", 7, false, Failure::targetChanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The captured process is always 7, so a row with currentPID 8 stands for a target that now
    // belongs to another process.
    const auto result = InsertionGuard::validate(c.text, 7, c.currentPID, c.sameElement);
    if (c.failure) {
      // Stops here on an unexpected success, because error() may be read only from a failed
      // result.
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), *c.failure);
    } else {
      EXPECT_TRUE(result.has_value());
    }
  }
}

TEST(InsertionGuardFailure, TextFormsRoundTrip) {
  for (Failure failure : {Failure::emptyText, Failure::textTooLarge, Failure::targetChanged})
    EXPECT_EQ(InsertionGuard::failureFromText(InsertionGuard::text(failure)), failure);
  EXPECT_EQ(InsertionGuard::text(Failure::textTooLarge), "textTooLarge");
  // The lookup is exact, case included: "TargetChanged" differs from "targetChanged" only in its
  // first letter and yields no failure.
  EXPECT_EQ(InsertionGuard::failureFromText("TargetChanged"), std::nullopt);
  EXPECT_EQ(InsertionGuard::failureFromText(""), std::nullopt);
}

// A caret is a range of length 0. Its location may differ, as in 5 against 9, but a selection or
// an absent range on either side refuses.
TEST(InsertionGuardCanFollowCaret, BothMustBeCarets) {
  struct Case {
    std::optional<Range> captured, current;
    bool expected;
  };
  const std::vector<Case> cases = {
      {Range{5, 0}, Range{9, 0}, true},
      {Range{5, 0}, Range{9, 2}, false},
      {Range{5, 3}, Range{5, 0}, false},
      {std::nullopt, Range{9, 0}, false},
      {Range{5, 0}, std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(InsertionGuard::canFollowCaret(c.captured, c.current), c.expected);
}

// The accepted baseline for the cases below. The caret at 4 lies inside the ten units of the
// value, and the frame is present, which the case that changes the height relies on when it
// dereferences it.
InsertionGuard::Replacement acceptable() {
  const InsertionFieldKind kind{.role = u"AXTextArea", .settable = true, .classes = {u"editor"}, .identifier = {}};
  const InsertionDestination place{.pid = 42, .role = u"AXTextArea", .identifier = u"body", .frame = base::Rect{{10, 20}, {300, 40}}};
  return {
      .originalGone = true,
      .submit = false,
      .capturedKind = kind,
      .currentKind = kind,
      .before = place,
      .after = place,
      .sameWindow = true,
      .capturedValue = u"Dear team,",
      .currentValue = u"Dear team,",
      .capturedSelection = Range{4, 0},
      .currentSelection = Range{4, 0},
  };
}

TEST(InsertionGuardAcceptsReplacedTarget, AcceptsARebuiltFieldOfTheSameKindPlaceValueAndCaret) {
  EXPECT_TRUE(InsertionGuard::acceptsReplacedTarget(acceptable()));
}

TEST(InsertionGuardAcceptsReplacedTarget, EachStepRefusesOnItsOwn) {
  using Change = std::function<void(InsertionGuard::Replacement&)>;
  const std::vector<std::pair<const char*, Change>> cases = {
      {"original still answers", [](auto& r) { r.originalGone = false; }},
      {"submit", [](auto& r) { r.submit = true; }},
      {"terminal",
       [](auto& r) {
         // Both kinds get the flag so that they stay equal; otherwise a difference in kind could
         // explain the refusal.
         r.capturedKind.terminal = true;
         r.currentKind.terminal = true;
       }},
      {"secure",
       [](auto& r) {
         r.capturedKind.secure = true;
         r.currentKind.secure = true;
       }},
      {"kind differs in classes", [](auto& r) { r.currentKind.classes = {u"editor", u"focused"}; }},
      {"kind differs in identifier", [](auto& r) { r.currentKind.identifier = u"body"; }},
      {"role absent",
       [](auto& r) {
         // Removed on both sides, so the kinds still agree and only the missing role can refuse.
         r.capturedKind.role.reset();
         r.currentKind.role.reset();
       }},
      {"role not the destination's",
       [](auto& r) {
         // The two kinds agree with each other here but no longer with the role AXTextArea held by
         // both destinations.
         r.capturedKind.role = u"AXTextField";
         r.currentKind.role = u"AXTextField";
       }},
      {"captured value absent", [](auto& r) { r.capturedValue.reset(); }},
      {"captured value empty",
       [](auto& r) {
         r.capturedValue = u"";
         r.currentValue = u"";
       }},
      {"current value absent", [](auto& r) { r.currentValue.reset(); }},
      {"values differ", [](auto& r) { r.currentValue = u"Dear team"; }},
      {"values only canonically equivalent",
       [](auto& r) {
         // Values must match unit for unit here: four units against five, although both spell the
         // same word. InsertionProof::confirmsReplacement is more lenient and accepts such
         // spellings.
         r.capturedValue = u"caf\u00E9";
         r.currentValue = u"cafe\u0301";
       }},
      {"captured selection absent", [](auto& r) { r.capturedSelection.reset(); }},
      {"captured selection not a caret",
       [](auto& r) {
         // Both selections are equal, so the refusal comes from the length 2 and not from a
         // difference between them.
         r.capturedSelection = Range{4, 2};
         r.currentSelection = Range{4, 2};
       }},
      {"current selection absent", [](auto& r) { r.currentSelection.reset(); }},
      {"caret moved", [](auto& r) { r.currentSelection = Range{3, 0}; }},
      {"current selection not a caret", [](auto& r) { r.currentSelection = Range{4, 1}; }},
      {"another window", [](auto& r) { r.sameWindow = false; }},
      {"field grew", [](auto& r) { r.after.frame->size.height = 70; }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // A fresh copy for every case keeps one change from leaking into the next.
    auto replacement = acceptable();
    change(replacement);
    EXPECT_FALSE(InsertionGuard::acceptsReplacedTarget(replacement));
  }
}

}  // namespace
}  // namespace core
