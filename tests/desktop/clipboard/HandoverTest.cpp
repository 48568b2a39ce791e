// At exit our content lives only as long as we do: a clipboard manager, when
// one runs, gets it first.

#include <gtest/gtest.h>

#include "desktop/clipboard/ChildClient.h"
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
  ASSERT_TRUE(board->writeObjects({textItem("kept for later", true)}));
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
  ASSERT_TRUE(board->writeObjects({textItem("ours")}));
  board->prepareForExit();  // returns: the suite's own timeout would catch a hang
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours"));
}

TEST_F(ClipboardTest, WithoutManagerExitPreparationLeavesUsTheOwner) {
  ASSERT_TRUE(board->writeObjects({textItem("ours")}));
  std::int64_t count = board->changeCount();
  board->prepareForExit();
  EXPECT_EQ(board->changeCount(), count);
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours"));
}

}  // namespace
}  // namespace clipboardtest
