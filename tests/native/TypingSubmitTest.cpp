// Submitting after a proven insertion: exactly one Return, and only while the
// captured field has the focus and holds exactly the expected value.

#include <gtest/gtest.h>

#include "native/InsertionScenario.h"

namespace {

using nativetest::afterNextRead;
using nativetest::InsertionScenario;
using nativetest::Json;
using nativetest::onFirstInput;

class TypingSubmitTest : public nativetest::InsertionTest {};

TEST_F(TypingSubmitTest, PressesOneReturnWithoutModifiersAfterTheProof) {
  sim::SimTextField& field = prepare(u"hello", 5);
  capture();
  Json reply = inserted(u" world", {{"submit", true}});
  EXPECT_EQ(reply["result"]["verification"], "valueVerified");
  EXPECT_EQ(field.value, u"hello world");
  EXPECT_EQ(field.returns, 1);
  const auto& posted = h.desk.keyboard.posted;
  // Events 0 and 1 are the paste chord, events 2 and 3 the Return going down and up. A refused
  // submit leaves just the first two.
  ASSERT_EQ(posted.size(), 4u) << "the paste chord, then Return";
  for (std::size_t i : {2u, 3u}) {
    // No pid means that the key goes to whatever has the focus, not to a chosen process, which is
    // why the focus is tested again before it is sent.
    EXPECT_FALSE(posted[i].pid);
    EXPECT_EQ(posted[i].event.keyCode, keys::code::returnKey);
    EXPECT_EQ(posted[i].event.flags, 0u);
  }
  EXPECT_TRUE(posted[2].event.down);
  EXPECT_FALSE(posted[3].event.down);
  expectUserClipboard();
}

// Right after the read that proved the insertion, something changes; the
// Return must then not go out.
TEST(TypingSubmitRefusal, LeavesTheFieldUnsubmittedWhenItIsNoLongerExactlyTheExpectedOne) {
  // The change is made between the proof and the Return. The error tells the outcomes apart:
  // unverifiedTarget when a focused field is not the captured one with the expected value,
  // targetChanged when the focus or its process cannot be established, permissionRequired when the
  // key cannot be sent.
  struct Case {
    const char* name;
    std::function<void(InsertionScenario&, sim::SimTextField&)> change;
    const char* error;
  } cases[] = {
      {"an extra trailing space", [](InsertionScenario&, sim::SimTextField& f) { f.value += u" "; },
       "unverifiedTarget"},
      {"the value is gone", [](InsertionScenario&, sim::SimTextField& f) { f.value.clear(); }, "unverifiedTarget"},
      {"the focus moved to another field",
       [](InsertionScenario& s, sim::SimTextField&) { s.app().focus(s.window().addTextField()); }, "unverifiedTarget"},
      {"nothing has the focus", [](InsertionScenario& s, sim::SimTextField&) { s.app().clearFocus(); },
       "targetChanged"},
      {"the pid cannot be read", [](InsertionScenario&, sim::SimTextField& f) { f.node().pidError = -25204; },
       "targetChanged"},
      {"keys may not be sent",
       [](InsertionScenario& s, sim::SimTextField&) { s.h.desk.keyboard.postAllowed = false; },
       "permissionRequired"},
      {"the Return is refused", [](InsertionScenario& s, sim::SimTextField&) { s.h.desk.keyboard.keysFail = true; },
       "permissionRequired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"hello", 5);
    // Set up before the insertion, this runs when the paste arrives: the text goes in, giving
    // "hello world", and the next read of the field proves it. The change follows that read, so in
    // the first case the field holds "hello world " by the time the Return is considered.
    onFirstInput(field, [&] {
      field.replaceSelection(u" world");
      // Armed only once the text is in. Armed sooner, it would be set off by an earlier read, such
      // as one made by the capture, and the insertion itself would fail instead of the submit.
      afterNextRead(field, [&] { c.change(s, field); });
    });
    s.capture();
    Json reply = s.inserted(u" world", {{"submit", true}});
    EXPECT_EQ(reply["error"], c.error);
    EXPECT_EQ(reply["detail"]["check"], "other");
    // The text has been inserted by now, so the reply is an error although the field was changed;
    // what must not have happened is the submit.
    EXPECT_EQ(field.returns, 0);
    EXPECT_EQ(s.h.desk.keyboard.posted.size(), 2u) << "only the paste chord";
    EXPECT_FALSE(s.h.heldToken()) << "the target is released all the same";
    s.expectUserClipboard();
  }
}

}  // namespace
