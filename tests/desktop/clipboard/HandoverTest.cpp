// At exit our content lives only as long as we do: a clipboard manager, when
// one runs, gets it first; otherwise the keeper takes it over.

#include <gtest/gtest.h>

#include "support/clipboard/ChildClient.h"
#include "desktop/clipboard/ClipboardFixture.h"

namespace clipboardtest {
namespace {

class HandoverTest : public ClipboardTest, public testing::WithParamInterface<bool> {
 protected:
  void exit(bool handOver) {
    if (handOver) board->prepareForExit();
    board.reset();
    x11.reset();
  }
};

TEST_P(HandoverTest, ClipboardManagerKeepsOurContentOnlyWhenHandedOver) {
  bool handOver = GetParam();
  ChildClient manager = tinyManager();
  ASSERT_TRUE(manager.ready());
  ASSERT_TRUE(board->writeText("kept for later", true));
  exit(handOver);
  if (handOver) {
    EXPECT_EQ(paste("UTF8_STRING"), bytesOf("kept for later"));
    EXPECT_EQ(paste("x-kde-passwordManagerHint"), bytesOf("secret"));
  } else {
    EXPECT_FALSE(paste("UTF8_STRING"));
  }
}

INSTANTIATE_TEST_SUITE_P(Exit, HandoverTest, testing::Values(false, true),
                         [](const auto& instance) { return instance.param ? "HandedOver" : "NotHandedOver"; });

TEST_F(ClipboardTest, ManagerThatNeverAnswersCostsABoundedWait) {
  ChildClient manager([](RawClient& client) {
    client.answering = false;
    return client.own("CLIPBOARD_MANAGER");
  });
  ASSERT_TRUE(manager.ready());
  ASSERT_TRUE(board->writeText("ours", false));
  board->prepareForExit();  // returns: the suite's own timeout would catch a hang
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours"));
}

TEST_F(ClipboardTest, WithoutManagerOrKeeperExitPreparationLeavesUsTheOwner) {
  ASSERT_TRUE(board->writeText("ours", false));
  std::int64_t count = board->changeCount();
  board->prepareForExit();
  EXPECT_EQ(board->changeCount(), count);
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours"));
}

// The keeper serves every target as we did, and what we kept for a late
// paste to that process alone, once; it ends when another client copies.
TEST_F(ClipboardTest, WithoutManagerTheKeeperServesOurContentAndWhatWeKeptAfterUs) {
  board = std::make_unique<linuxdesktop::X11Pasteboard>(x11.get(), loop, VELIMAR_CLIPBOARD_KEEPER);
  ChildReader target;
  PasteboardItemData users = textItem("the user's words");
  users.setData(bytesOf("<i>the user's words</i>"), "text/html");
  ASSERT_TRUE(board->writeText("dictated", true));
  ASSERT_TRUE(board->putBack({users}, platform::Pasteboard::Keep{target.pid(), 30.0}));
  board->prepareForExit();
  board.reset();
  x11.reset();  // we are gone

  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("the user's words"));
  EXPECT_EQ(paste("text/html"), bytesOf("<i>the user's words</i>"));
  auto serving = [this](const std::function<bool()>& done, double seconds) { return pumpUntil(done, seconds); };
  EXPECT_EQ(target.read("UTF8_STRING", serving), bytesOf("dictated"));
  EXPECT_EQ(target.read("UTF8_STRING", serving), bytesOf("the user's words"));
  // Somebody copies (a board of our own again sees it happen): the keeper is done.
  x11 = linuxdesktop::X11Connection::open();
  board = std::make_unique<linuxdesktop::X11Pasteboard>(x11.get(), loop);
  auto later = xclipOwns("UTF8_STRING", bytesOf("copied later"));
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("copied later"));
}

}  // namespace
}  // namespace clipboardtest
