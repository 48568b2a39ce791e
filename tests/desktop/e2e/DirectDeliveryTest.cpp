// When the user's clipboard cannot be borrowed (its owner does not answer),
// the text goes in without it: written through accessibility into a GTK
// field, typed into Chromium (a Chromium browser takes typing, and typing
// takes no line breaks outside a rich-text editor). The clipboard is not
// touched.

#include "Clipboard.h"
#include "NotesPage.h"
#include "support/ChromiumPage.h"

namespace {

using e2e::Json;

class DirectDeliveryTest : public e2e::DesktopTest {};

Json insertInto(testsupport::NativeSession& native, const std::string& text) {
  Json captured = testsupport::captureWhenShown(native);
  if (!captured.value("ok", false)) return captured;
  return native.request({{"method", "insert"}, {"text", text}, {"target", captured["result"]["target"]}},
                        std::chrono::seconds(10));
}

TEST_F(DirectDeliveryTest, AGtkFieldIsWrittenThroughAccessibility) {
  e2e::SilentClipboardOwner owner;
  ASSERT_TRUE(owner.owns());
  testsupport::FieldsApp app("textview");
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  Json reply = insertInto(native, "written 😀\nsecond line");
  EXPECT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
  EXPECT_EQ(app.get("textview"), "written 😀\nsecond line");
  EXPECT_TRUE(owner.owns());
}

TEST_F(DirectDeliveryTest, ChromiumIsTypedIntoOneLineAtATime) {
  const struct {
    const char* text;
    const char* outcome;
    const char* after;
  } cases[] = {{" typed ✓ — 日本語 😀", "valueVerified", "ab typed ✓ — 日本語 😀"},
               {"two\nlines", "unsupportedInput/clipboardTooLarge", "ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    e2e::SilentClipboardOwner owner;
    ASSERT_TRUE(owner.owns());
    testsupport::ChromiumPage browser(testsupport::notesPage("ab"));
    auto native = e2e::startNative();
    Json reply = insertInto(native, c.text);
    EXPECT_EQ(e2e::outcomeOf(reply), c.outcome) << reply;
    EXPECT_TRUE(e2e::notesShows(browser.pid(), c.after));
    EXPECT_TRUE(owner.owns());
  }
}

}  // namespace
