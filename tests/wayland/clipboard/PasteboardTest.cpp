// The pasteboard without a compositor to talk to: nothing is read or
// written, and nothing fails worse than that.

#include <gtest/gtest.h>

#include "platform/wayland/clipboard/DataControlPasteboard.h"

namespace clipboardtest {
namespace {

TEST(DataControlPasteboardTest, WithoutAConnectionTheBoardCannotBeReadNorWritten) {
  waylanddesktop::DataControlPasteboard board(nullptr, VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
  const std::int64_t count = board.changeCount();
  EXPECT_EQ(board.snapshot(1000), std::unexpected(platform::SnapshotFailure::unreadable));
  EXPECT_FALSE(board.writeText("dictated", true));
  EXPECT_FALSE(board.putBack({}, std::nullopt));
  EXPECT_EQ(board.fetchBy(42), platform::PasteFetch::unguarded);
  board.prepareForExit();
  EXPECT_EQ(board.changeCount(), count);
}

}  // namespace
}  // namespace clipboardtest
