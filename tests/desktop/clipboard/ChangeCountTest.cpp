// The change count moves on every ownership change of CLIPBOARD, ours
// included, and on nothing else; our own change is counted by the time the
// call returns.

#include <gtest/gtest.h>

#include "desktop/clipboard/ClipboardFixture.h"

namespace clipboardtest {
namespace {

TEST_F(ClipboardTest, CountMovesOnEveryOwnershipChangeAndOnlyThen) {
  std::int64_t count = board->changeCount();
  // Reading moves nothing.
  ASSERT_TRUE(snapshot());
  pump(0.2);
  EXPECT_EQ(board->changeCount(), count);

  auto xclip = xclipOwns("UTF8_STRING", bytesOf("theirs"));  // waits for the count to move
  EXPECT_GT(board->changeCount(), count);
  count = board->changeCount();
  ASSERT_TRUE(snapshot());
  EXPECT_EQ(board->changeCount(), count);

  // Ours: counted when the call returns, and stable afterwards.
  ASSERT_TRUE(board->writeText("ours", false));
  std::int64_t written = board->changeCount();
  EXPECT_GT(written, count);
  pump(0.3);
  EXPECT_EQ(board->changeCount(), written);
  ASSERT_TRUE(snapshot());
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours"));  // serving moves nothing either
  EXPECT_EQ(board->changeCount(), written);

  // An owner that goes away takes the clipboard with it: a change too.
  auto again = xclipOwns("UTF8_STRING", bytesOf("theirs again"));
  count = board->changeCount();
  again.reset();
  EXPECT_TRUE(pumpUntil([&] { return board->changeCount() != count; }));
  EXPECT_EQ(snapshot(), std::vector<PasteboardItemData>{});
}

}  // namespace
}  // namespace clipboardtest
