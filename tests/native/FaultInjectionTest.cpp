// Faults at the worst moments: the process told to end while a paste holds
// the clipboard, the clipboard changing while it is copied, writes that
// fail, and the target element vanishing between any two accessibility calls
// of an insertion. Whatever happens, the user's clipboard comes back.

#include "native/InsertionScenario.h"
#include "native/protocol/LineReader.h"

namespace nativetest {
namespace {

class FaultInjection : public InsertionTest {};

// A paste that the field never takes: the verification is still running.
void pendingPaste(InsertionScenario& s) {
  sim::SimTextField& field = s.prepare(u"Dear ", 5);
  field.ignoresInput = true;
  s.capture();
  ASSERT_TRUE(s.insert(u"team").empty());
  ASSERT_TRUE(s.h.clipboardBorrowed()) << "the clipboard is borrowed";
  ASSERT_EQ(s.h.desk.pasteboard.string(), "team");
}

TEST_F(FaultInjection, TerminationWhileAPasteIsPendingGivesTheClipboardBack) {
  pendingPaste(*this);
  h.advance(0.3);  // a few checks in
  h.session.terminate();
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
}

TEST_F(FaultInjection, EndOfInputRunsBehindTheQueuedCommandsAndGivesTheClipboardBack) {
  sim::SimTextField& field = prepare(u"Dear ", 5);
  field.ignoresInput = true;
  capture();
  bool ended = false;
  native::LineReader reader(
      h.output, h.loop, [this](const native::Command& command) { h.session.handle(command); },
      [&] {
        EXPECT_TRUE(h.clipboardBorrowed()) << "the insert ran first and borrowed the clipboard";
        h.session.terminate();
        ended = true;
      });
  reader.consume(R"({"id":"i","method":"insert","text":"team","target":")" + token + "\"}\n");
  reader.finish();  // the input ends right behind the command
  h.loop.runUntilIdle();
  EXPECT_TRUE(ended);
  expectUserClipboard();
}

TEST_F(FaultInjection, TerminationDuringATerminalPasteGivesTheClipboardBack) {
  sim::SimTextField& field = prepare(u"$ ", 2, u"AXTextArea");
  field.subrole = u"AXTerminalTextArea";
  app().addPasteMenu();
  capture();
  ASSERT_TRUE(insert(u"ls").empty());
  ASSERT_TRUE(h.clipboardBorrowed());
  h.advance(0.1);
  h.session.terminate();
  expectUserClipboard();
}

TEST_F(FaultInjection, TheClipboardChangingWhileItIsCopiedIsLeftToItsNewOwner) {
  sim::SimTextField& field = prepare(u"Dear ", 5);
  capture();
  bool changed = false;
  h.desk.pasteboard.beforeRead = [&] {
    if (std::exchange(changed, true)) return;
    h.desk.pasteboard.externalWriteString("copied meanwhile");
  };
  Json reply = inserted(u"team");
  EXPECT_EQ(reply["ok"], true) << reply.dump() << ": written directly instead";
  EXPECT_EQ(field.value, u"Dear team");
  EXPECT_EQ(h.desk.pasteboard.string(), "copied meanwhile");
  EXPECT_FALSE(h.clipboardBorrowed());
}

TEST_F(FaultInjection, AFailedWriteIsReportedAndTheCopyPutBack) {
  sim::SimTextField& field = prepare(u"Dear ", 5);
  capture();
  h.desk.pasteboard.nextWritesFail = 1;  // our text is refused, the copy then goes back
  Json reply = inserted(u"team");
  EXPECT_EQ(reply["error"], "cannotWrite");
  EXPECT_EQ(field.value, u"Dear ");
  expectUserClipboard();
  EXPECT_FALSE(h.clipboardBorrowed());
}

// The target vanishes right before the n-th accessibility call of an
// insertion, for every n the insertion makes: one reply, never a crash, the
// clipboard back and no longer borrowed.
TEST(FaultInjectionSweep, TheTargetVanishingBetweenAnyTwoCallsOfAnInsertion) {
  std::size_t callsOfAnInsertion = 0;
  {
    InsertionScenario s;
    s.prepare(u"Dear ", 5);
    s.capture();
    std::size_t before = s.h.desk.accessibility.calls;
    ASSERT_EQ(s.inserted(u"team")["ok"], true);
    callsOfAnInsertion = s.h.desk.accessibility.calls - before;
  }
  ASSERT_GT(callsOfAnInsertion, 10u);
  for (std::size_t n = 0; n <= callsOfAnInsertion; ++n) {
    SCOPED_TRACE("vanishing before call " + std::to_string(n));
    InsertionScenario s;
    sim::SimTextField& field = s.prepare(u"Dear ", 5);
    s.capture();
    std::size_t start = s.h.desk.accessibility.calls;
    s.h.desk.accessibility.beforeCall = [&](std::size_t call) {
      if (call == start + n) field.node().vanish();
    };
    std::vector<Json> lines = s.insert(u"team");
    append(lines, s.h.advance(1.5));
    Json reply = replyTo(lines, "i");
    EXPECT_TRUE(reply["ok"] == true || reply.contains("error")) << reply.dump();
    s.expectUserClipboard();
    EXPECT_FALSE(s.h.clipboardBorrowed());
  }
}

}  // namespace
}  // namespace nativetest
