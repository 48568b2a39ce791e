// Borrowing the clipboard for a paste and giving it back.

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/wayland/clipboard/ClipboardTransaction.h"
#include "platform/wayland/keyboard/VirtualKeyboard.h"
#include "wayland/clipboard/ClipboardFixture.h"
#include "wayland/support/WaylandDesktop.h"

namespace clipboardtest {
namespace {

using Failure = waylanddesktop::ClipboardTransaction::Failure;
using waylanddesktop::ClipboardTransaction;

// Orders by type, then bytes, so comparisons do not depend on the order in which types are
// offered.
Types sorted(Types types) {
  std::ranges::sort(types);
  return types;
}

// The picture holds a zero byte and one outside ASCII, which handling it as C text would cut short
// or alter.
const Types kUsersContent{{"text/html", Bytes{'<', 'i', '>', 'x', '<', '/', 'i', '>'}},
                          {"text/plain;charset=utf-8", Bytes{'x'}},
                          {"image/png", Bytes{0x89, 'P', 'N', 'G', 0, 1, 2}}};

TEST_F(ClipboardTest, APasteGivesTheUsersClipboardBackByteForByte) {
  auto owner = gtkCopies(kUsersContent);
  // Read through wl-paste instead of taken from kUsersContent, so that types the owner offers
  // beyond those are compared too.
  Types before = sorted(pastedContent());
  ClipboardTransaction paste(*clipboard_);
  ASSERT_TRUE(paste.begin("dictated", true).has_value());
  // The local transaction hides the fixture's paste method, hence this->.
  EXPECT_EQ(this->paste("UTF8_STRING"), bytes("dictated"));
  EXPECT_EQ(paste.begin("again", true).error(), Failure::alreadyStarted);
  EXPECT_TRUE(paste.restore());
  EXPECT_FALSE(paste.restore()) << "given back twice";
  // What is back outlives the application that copied it: we serve it now.
  owner.reset();
  EXPECT_EQ(sorted(pastedContent()), before);
}

TEST_F(ClipboardTest, AnotherCopyDuringThePasteIsKept) {
  auto owner = wlCopy("before");
  ClipboardTransaction paste(*clipboard_);
  ASSERT_TRUE(paste.begin("dictated", false).has_value());
  // The new copy takes the selection from us, so restore must report false and leave it in place.
  auto later = wlCopy("copied meanwhile");
  EXPECT_FALSE(paste.restore());
  EXPECT_EQ(this->paste("text/plain"), bytes("copied meanwhile"));
}

TEST_F(ClipboardTest, AnEmptyClipboardIsEmptyAgainAfterThePaste) {
  // Writing no types at all makes the clipboard empty, and that is a state begin must accept and
  // restore must bring back.
  ASSERT_TRUE(clipboard_->write({}));
  ClipboardTransaction paste(*clipboard_);
  ASSERT_TRUE(paste.begin("dictated", false).has_value());
  EXPECT_TRUE(paste.restore());
  EXPECT_TRUE(pastedTypes().empty());
}

TEST_F(ClipboardTest, AClipboardOverTheBudgetIsLeftAlone) {
  auto owner = wlCopy("the user's");
  // The copied text is 10 bytes against a budget of 4, so begin refuses, and the user's text must
  // still be the one pasted.
  ClipboardTransaction paste(*clipboard_, {.maxBytes = 4});
  EXPECT_EQ(paste.begin("dictated", false).error(), Failure::tooLarge);
  EXPECT_FALSE(paste.owning());
  EXPECT_EQ(this->paste("text/plain"), bytes("the user's"));
}

// The whole cycle with an application: our text, the paste chord, the
// field has it, and the user's clipboard is back.
TEST_F(ClipboardTest, AGtkFieldPastesOurTextAndTheClipboardComesBack) {
  auto keyboard = waylanddesktop::VirtualKeyboard::create(*connection_, [] {});
  ASSERT_NE(keyboard, nullptr);
  for (waylandtest::Shell shell : {waylandtest::Shell::native, waylandtest::Shell::xwayland}) {
    auto owner = wlCopy("the user's");
    Types before = sorted(pastedContent());
    auto fields = waylandtest::startFields(shell);
    ASSERT_TRUE(fields->ready());
    ClipboardTransaction paste(*clipboard_);
    ASSERT_TRUE(paste.begin("pasted text ✓", true).has_value());
    ASSERT_TRUE(keyboard->pressKey(XKB_KEY_v, keys::flag::leftControl));
    // The wait pumps the loop so that our text can be served to the field. Restoring before the
    // field has it could hand over the user's text instead.
    EXPECT_TRUE(pumpUntil([&] { return waylandtest::focusedTextOverAtspi(fields->pid()) == "pasted text ✓"; }));
    EXPECT_TRUE(paste.restore());
    EXPECT_EQ(sorted(pastedContent()), before);
  }
}

}  // namespace
}  // namespace clipboardtest
