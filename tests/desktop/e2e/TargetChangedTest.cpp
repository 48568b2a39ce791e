// "insert" refuses, before delivering anything, when the captured field is
// no longer the one the user dictated into: the user typed meanwhile, the
// focus went to another window, or the token is not the current capture's.
// The fields and the user's clipboard stay as they were.

#include "Clipboard.h"
#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;

class TargetChangedTest : public e2e::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.ready());
    clipboardOwner = e2e::gtkOwnsClipboard({{"UTF8_STRING", "the user's clipboard"}});
    ASSERT_TRUE(clipboardOwner->ready());
  }
  void TearDown() override { e2e::clearClipboard(); }

  std::string captureToken() {
    Json captured = native.request({{"method", "capture"}});
    EXPECT_EQ(captured["ok"], true) << captured;
    return captured["result"].value("target", "");
  }
  Json insert(const std::string& token) {
    return native.request({{"method", "insert"}, {"text", "dictated"}, {"target", token}});
  }
  static void expectRefused(const Json& reply, const std::string& check) {
    EXPECT_EQ(e2e::outcomeOf(reply), "targetChanged/" + check) << reply;
  }

  FieldsApp app{"entry"};
  testsupport::NativeSession native = e2e::startNative();
  std::unique_ptr<e2e::ScriptApp> clipboardOwner;
};

TEST_F(TargetChangedTest, TheUserTypingBetweenCaptureAndInsertFailsValue) {
  app.set("entry", "before");
  app.select("entry", 6, 6);
  std::string token = captureToken();
  app.set("entry", "before, typed by the user");

  expectRefused(insert(token), "value");
  EXPECT_EQ(app.get("entry"), "before, typed by the user");
  EXPECT_EQ(e2e::clipboardContents(), (std::map<std::string, std::string>{{"UTF8_STRING", "the user's clipboard"}}));
}

// The focus went to another application's window. The captured selection is
// compared with the new focus first: an equal one (both empty fields, caret
// at 0) passes, and the process test refuses ("pid"); a different one is
// refused already there ("selection"), with diagnostics that name another
// process and another element.
TEST_F(TargetChangedTest, FocusInAnotherWindowIsRefusedByTheFirstTestThatSeesIt) {
  const struct {
    const char* otherValue;
    int otherCaret;
    const char* check;
  } cases[] = {{"", 0, "pid"}, {"elsewhere", 9, "selection"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.check);
    app.set("entry", "");
    app.focus("entry");
    ASSERT_TRUE(e2e::waitForActiveWindow(app.pid()));
    std::string token = captureToken();
    FieldsApp other("entry", "Velimar Other Fields");
    ASSERT_TRUE(other.ready());
    other.set("entry", c.otherValue);
    other.select("entry", c.otherCaret, c.otherCaret);

    Json reply = insert(token);
    expectRefused(reply, c.check);
    if (std::string(c.check) == "selection") {
      EXPECT_EQ(reply["detail"].value("samePID", true), false) << reply;
      EXPECT_EQ(reply["detail"].value("sameElement", true), false) << reply;
    }
    EXPECT_EQ(other.get("entry"), c.otherValue);
    EXPECT_EQ(app.get("entry"), "");
  }
  EXPECT_EQ(e2e::clipboardContents(), (std::map<std::string, std::string>{{"UTF8_STRING", "the user's clipboard"}}));
}

TEST_F(TargetChangedTest, OnlyTheCurrentCapturesTokenInserts) {
  std::string older = captureToken();
  std::string current = captureToken();
  expectRefused(insert(older), "focus");
  expectRefused(insert("not a token"), "focus");

  Json proven = insert(current);
  EXPECT_EQ(e2e::outcomeOf(proven), "valueVerified") << proven;
  expectRefused(insert(current), "focus");  // spent by the proven insertion
  EXPECT_EQ(app.get("entry"), "dictated");
}

}  // namespace
