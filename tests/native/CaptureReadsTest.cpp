// The reads one capture makes: each attribute of the focused field reaches
// the application once, but for the reads that check an earlier one (the
// second reads of role, subrole and description; the trusted value; the
// kind's classes and identifier); a failed read is asked again; and nothing a
// capture read is kept for the next capture.

#include <gtest/gtest.h>

#include <map>

#include "native/SessionHarness.h"
#include "native/session/fields/CaptureReads.h"

namespace {

using nativetest::SessionHarness;
using platform::Attribute;
using platform::AXResult;

// Each attribute of node answers as it does now, counting its reads in counts.
void countReads(sim::SimNode& node, const std::vector<Attribute>& attributes, std::map<Attribute, int>& counts) {
  for (Attribute attribute : attributes) {
    AXResult answer = node.read(attribute);
    node.reader(attribute, [&counts, attribute, answer] {
      ++counts[attribute];
      return answer;
    });
  }
}

const std::vector<Attribute> fieldAttributes = {
    Attribute::role,     Attribute::subrole, Attribute::description, Attribute::identifier,
    Attribute::children, Attribute::window,  Attribute::position,    Attribute::size,
    Attribute::classList, Attribute::value,  Attribute::selectedTextRange};

// How often a capture should read each attribute of the focused field.
std::map<Attribute, int> expectedReads() {
  std::map<Attribute, int> expected;
  for (Attribute attribute : fieldAttributes) expected[attribute] = 1;
  for (Attribute checked : {Attribute::role, Attribute::subrole, Attribute::description, Attribute::value,
                            Attribute::classList, Attribute::identifier}) {
    expected[checked] = 2;
  }
  return expected;
}

TEST(CaptureReadsTest, OneCaptureReadsEachAttributeOnceButTheChecks) {
  struct Case {
    const char* name;
    bool editor;  // a ProseMirror editor with one paragraph, whose classes the value rests on
  };
  for (const Case& c : {Case{"native field", false}, Case{"web editor", true}}) {
    SCOPED_TRACE(c.name);
    SessionHarness h;
    sim::SimTextField& field = h.focusedField();
    field.setValue(u"Hello team");
    field.identifier = u"composer";
    std::map<Attribute, int> paragraphReads;
    if (c.editor) {
      field.classes = std::vector<std::u16string>{u"ProseMirror"};
      auto paragraph = h.desk.makeNode(100);
      paragraph->set(Attribute::classList, platform::AXList{u"paragraph"});
      field.node().set(Attribute::children, platform::AXList{paragraph->element()});
      countReads(*paragraph, {Attribute::classList}, paragraphReads);
    }
    std::map<Attribute, int> reads;
    countReads(field.node(), fieldAttributes, reads);

    h.captureToken();
    EXPECT_EQ(reads, expectedReads());
    if (c.editor) {
      EXPECT_EQ(paragraphReads[Attribute::classList], 1);
    }
  }
}

TEST(CaptureReadsTest, ASecondCaptureReadsTheFieldAgain) {
  SessionHarness h;
  sim::SimTextField& field = h.focusedField();
  field.setValue(u"first");
  field.selection = {1, 2};
  field.identifier = u"before";
  h.captureToken();
  ASSERT_EQ(h.target()->value, std::optional<base::Text>(u"first"));

  field.setValue(u"second value");
  field.selection = {4, 0};
  field.identifier = u"after";
  field.frame = {{10, 20}, {300, 40}};
  std::map<Attribute, int> reads;
  countReads(field.node(), fieldAttributes, reads);
  h.captureToken();

  EXPECT_EQ(reads, expectedReads());
  const native::CapturedTarget& target = *h.target();
  EXPECT_EQ(target.value, std::optional<base::Text>(u"second value"));
  EXPECT_EQ(target.knownValue, std::optional<base::Text>(u"second value"));
  EXPECT_EQ(target.range, std::optional<platform::AXValue>(base::Range{4, 0}));
  ASSERT_TRUE(target.destination);
  EXPECT_EQ(target.destination->identifier, std::optional<base::Text>(u"after"));
  EXPECT_EQ(target.destination->frame, std::optional<base::Rect>(base::Rect{{10, 20}, {300, 40}}));
}

// The keeping itself: an answer is given again, a failure is asked again,
// and a write forgets what was kept.
TEST(CaptureReadsTest, KeepsAnswersButNotFailuresUntilAWrite) {
  SessionHarness h;
  sim::SimTextField& field = h.focusedField();
  field.node().script(Attribute::subrole, {AXResult{platform::kAXErrorFailure, std::nullopt}});
  native::CaptureReads answers(h.desk.accessibility);
  platform::Element element = field.node().element();
  auto readsOf = [&](auto step) {
    std::size_t before = h.desk.accessibility.calls;
    step();
    return h.desk.accessibility.calls - before;
  };

  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::value); }), 1u);
  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::value); }), 0u) << "an answer is kept";
  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::identifier); }), 1u);
  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::identifier); }), 0u) << "so is 'unsupported'";
  EXPECT_EQ(answers.copyAttributeValue(element, Attribute::subrole).error, platform::kAXErrorFailure);
  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::subrole); }), 1u) << "a failure is not";
  EXPECT_EQ(readsOf([&] { answers.getPid(element); }), 1u);
  EXPECT_EQ(readsOf([&] { EXPECT_EQ(answers.getPid(element).pid, 100); }), 0u);

  answers.setAttributeValue(element, Attribute::selectedText, platform::AXValue(u"x"));
  EXPECT_EQ(readsOf([&] { answers.copyAttributeValue(element, Attribute::value); }), 1u) << "a write forgets";
  EXPECT_EQ(readsOf([&] { answers.getPid(element); }), 1u);
}

}  // namespace
