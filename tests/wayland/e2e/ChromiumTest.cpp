// Chromium on sway (tests/desktop/apps/notes.html, whose title tells its
// value): a paste into its textarea, and, when the clipboard's owner is too
// slow to be borrowed from, the text typed through the virtual keyboard,
// characters outside the layout and beyond the BMP included, with the
// clipboard left alone. Chromium runs under Xwayland: as a native Wayland
// client Chromium 156 crashes on this headless sway (a segmentation fault
// at start or within seconds, whatever the clipboard holds).

#include <gtest/gtest.h>

#include "support/ChromiumPage.h"
#include "wayland/e2e/Program.h"
#include "wayland/support/ClipboardClients.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;

// Whether the page's window shows value in its title, within a few seconds.
testing::AssertionResult notesShows(int browser, const std::string& value) {
  std::string title;
  bool shown = waylandtest::eventually([&] {
    nlohmann::json window = waylandtest::swayWindowOf(browser);
    title = window.is_object() ? window.value("name", "") : "";
    return title == testsupport::notesTitle(value);
  });
  if (shown) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the page shows " << title << " instead of " << testsupport::notesTitle(value);
}

const std::vector<std::string> underXwayland{"--ozone-platform=x11"};

TEST(ChromiumTest, APasteIntoTheTextarea) {
  auto owner = waylandtest::gtkCopies({{"text/plain;charset=utf-8", waylandtest::bytes("the user's")}});
  ASSERT_NE(owner, nullptr);
  testsupport::ChromiumPage browser(testsupport::notesPage("ab"), underXwayland);
  ASSERT_TRUE(waylande2e::focused(browser.pid(), 20));
  auto native = waylande2e::startNative();
  Json reply = waylande2e::captureAndInsert(native, " pasted ✓ — 日本語 😀");
  EXPECT_EQ(waylande2e::outcomeOf(reply), "valueVerified") << reply;
  EXPECT_TRUE(notesShows(browser.pid(), "ab pasted ✓ — 日本語 😀"));
  EXPECT_EQ(waylandtest::pasted("text/plain;charset=utf-8"), waylandtest::bytes("the user's"));
}

TEST(ChromiumTest, TextIsTypedWhenTheClipboardCannotBeBorrowed) {
  auto owner = waylandtest::gtkCopies({{"text/plain;charset=utf-8", waylandtest::bytes("slow")}}, 4);
  ASSERT_NE(owner, nullptr);
  const std::vector<std::string> offered = waylandtest::pastedTypes();
  testsupport::ChromiumPage browser(testsupport::notesPage("ab"), underXwayland);
  ASSERT_TRUE(waylande2e::focused(browser.pid(), 20));
  auto native = waylande2e::startNative();
  Json reply = waylande2e::captureAndInsert(native, " typed ✓ — é日本語 😀");
  EXPECT_EQ(waylande2e::outcomeOf(reply), "valueVerified") << reply;
  EXPECT_TRUE(notesShows(browser.pid(), "ab typed ✓ — é日本語 😀"));
  EXPECT_EQ(waylandtest::pastedTypes(), offered) << "the clipboard was touched";
}

}  // namespace
