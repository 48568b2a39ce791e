// Without a display the board cannot be read and writes fail, quietly.

#include <gtest/gtest.h>

#include "platform/linux/clipboard/X11Pasteboard.h"

namespace {

TEST(NoDisplayTest, BoardIsUnreadableAndRefusesWrites) {
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::X11Pasteboard board(nullptr, loop);
  EXPECT_EQ(board.snapshot(100), std::unexpected(platform::SnapshotFailure::unreadable));
  EXPECT_FALSE(board.writeText("text", true));
  EXPECT_FALSE(board.putBack({}, std::nullopt));
  EXPECT_EQ(board.changeCount(), 0);
  EXPECT_EQ(board.fetchBy(1), platform::PasteFetch::unguarded);
  board.prepareForExit();
  EXPECT_EQ(board.snapshot(100), std::unexpected(platform::SnapshotFailure::unreadable));
}

}  // namespace
