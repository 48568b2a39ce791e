// Without a display the board cannot be read and writes fail, quietly.

#include <gtest/gtest.h>

#include "platform/linux/clipboard/X11Pasteboard.h"

namespace {

TEST(NoDisplayTest, BoardIsUnreadableAndRefusesWrites) {
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::X11Pasteboard board(nullptr, loop);
  EXPECT_FALSE(board.pasteboardItems());
  board.clearContents();
  platform::PasteboardItemData text;
  text.setString("text", std::string(platform::kPasteboardTypeString));
  EXPECT_FALSE(board.writeObjects({text}));
  EXPECT_EQ(board.changeCount(), 0);
  board.prepareForExit();
  EXPECT_FALSE(board.pasteboardItems());
}

}  // namespace
