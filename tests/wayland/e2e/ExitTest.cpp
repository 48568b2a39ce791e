// The end of the program on sway: the user's clipboard, given back after a
// paste, is still there once the program has exited (its keeper serves it),
// every type byte for byte.

#include <gtest/gtest.h>

#include <algorithm>

#include "wayland/e2e/Program.h"
#include "wayland/support/ClipboardClients.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;

TEST(ExitTest, TheUsersClipboardOutlivesTheProgram) {
  const waylandtest::ClipboardTypes copied{{"text/plain;charset=utf-8", waylandtest::bytes("kept ✓")},
                                  {"image/png", waylandtest::bytes(std::string("\x89PNG\r\n\x1a\n\0\1\2", 11))}};
  auto owner = waylandtest::gtkCopies(copied);
  ASSERT_NE(owner, nullptr);
  const waylandtest::ClipboardTypes before = waylandtest::pastedContent();
  for (const auto& type : copied) EXPECT_NE(std::ranges::find(before, type), before.end()) << type.first;
  auto app = waylandtest::startFields(waylandtest::Shell::native, "entry");
  ASSERT_TRUE(app->ready());
  auto native = waylande2e::startNative();
  Json reply = waylande2e::captureAndInsert(native, "pasted");
  ASSERT_EQ(waylande2e::outcomeOf(reply), "valueVerified") << reply;
  // The copy the program gave back is the program's to serve once its owner is gone.
  owner.reset();
  ASSERT_EQ(waylandtest::pastedContent(), before) << "the clipboard was not given back";
  EXPECT_EQ(native.end(), 0);
  EXPECT_EQ(waylandtest::pastedContent(), before) << "the clipboard went with the program";
}

}  // namespace
