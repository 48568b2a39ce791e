// Without a display the board cannot be read and writes fail, quietly.

#include <gtest/gtest.h>

#include "desktop/clipboard/ClipboardFixture.h"
#include "platform/linux/clipboard/X11Pasteboard.h"

namespace clipboardtest {
namespace {

TEST(NoDisplayTest, BoardIsUnreadableAndRefusesWrites) {
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::X11Pasteboard board(nullptr, loop);
  EXPECT_FALSE(board.pasteboardItems());
  board.clearContents();
  EXPECT_FALSE(board.writeObjects({textItem("text")}));
  EXPECT_EQ(board.changeCount(), 0);
  board.prepareForExit();
  EXPECT_FALSE(board.pasteboardItems());
}

}  // namespace
}  // namespace clipboardtest
