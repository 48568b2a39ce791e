// Debian's Chromium with its page content exposed to AT-SPI: "capture" of a
// textarea names the browser, and "insert" lands in the textarea (pasted
// with the paste chord: no Paste menu item is reachable through AT-SPI) and
// is proven; the page, reporting its own value in its title, agrees, and the
// user's clipboard is back afterwards.

#include "Clipboard.h"
#include "NotesPage.h"
#include "support/ChromiumPage.h"

namespace {

using e2e::Json;

class ChromiumTest : public e2e::DesktopTest {
 protected:
  void TearDown() override { e2e::clearClipboard(); }
};

TEST_F(ChromiumTest, TextInsertedIntoATextareaIsProvenAndThePageHasIt) {
  const struct {
    const char* value;
    std::optional<std::pair<int, int>> selection;  // in UTF-16 code units; none: the caret at the end
    const char* text;
    const char* after;
  } cases[] = {
      {"Notes: ", std::nullopt, "dictated ✓ — 日本語 😀 𝄞", "Notes: dictated ✓ — 日本語 😀 𝄞"},
      {"", std::nullopt, "two\nlines", "two\nlines"},
      {"abcdef", std::pair(2, 4), "XY", "abXYef"},
      // A selection after a character beyond the BMP.
      {"😀 abcd", std::pair(3, 5), "XY", "😀 XYcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + std::string(" <- ") + c.text);
    ASSERT_TRUE(e2e::xclipOwnsClipboard("UTF8_STRING", "the user's clipboard"));
    testsupport::ChromiumPage browser(testsupport::notesPage(c.value, c.selection));
    auto native = e2e::startNative();
    Json captured = testsupport::captureWhenShown(native);
    ASSERT_EQ(captured["ok"], true) << "Chromium did not show the page: " << captured;
    EXPECT_EQ(captured["result"]["app"], "org.chromium.Chromium");
    EXPECT_EQ(captured["result"]["pid"], browser.pid());
    ASSERT_TRUE(e2e::notesShows(browser.pid(), c.value)) << "the page is not as set up";

    Json reply = native.request({{"method", "insert"}, {"text", c.text}, {"target", captured["result"]["target"]}});
    EXPECT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
    EXPECT_TRUE(e2e::notesShows(browser.pid(), c.after));
    EXPECT_EQ(e2e::clipboardContents(), (std::map<std::string, std::string>{{"UTF8_STRING", "the user's clipboard"}}));
  }
}

}  // namespace
