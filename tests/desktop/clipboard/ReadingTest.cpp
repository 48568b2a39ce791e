// Reading other clients' clipboards: their targets as types, their bytes
// exactly, large ones in increments, and nothing that hangs.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <X11/Xatom.h>

#include "support/clipboard/ChildClient.h"
#include "desktop/clipboard/ClipboardFixture.h"
#include "native/clipboard/TemporaryPasteboard.h"
#include "platform/linux/clipboard/Wait.h"
#include "support/HostileClipboardOwner.h"

namespace clipboardtest {
namespace {

using Types = std::vector<std::string>;

// One item of every data target, in the owner's order.
std::optional<Types> typesOf(const std::optional<std::vector<PasteboardItemData>>& copy) {
  if (!copy || copy->size() != 1) return std::nullopt;
  Types types;
  for (const auto& [type, data] : copy->front().entries) types.push_back(type);
  return types;
}

std::optional<Bytes> dataOf(const std::optional<std::vector<PasteboardItemData>>& copy, const std::string& type) {
  if (!copy || copy->size() != 1) return std::nullopt;
  for (const auto& [name, data] : copy->front().entries) {
    if (name == type) return data;
  }
  return std::nullopt;
}

TEST_F(ClipboardTest, GtkTextOwnerIsReadWithAllItsDataTargets) {
  const std::string text = "héllo wörld €";
  auto owner = gtkOwnsText(text);
  auto copy = snapshot();
  EXPECT_EQ(typesOf(copy),
            (Types{"UTF8_STRING", "COMPOUND_TEXT", "TEXT", "STRING", "text/plain;charset=utf-8", "text/plain"}));
  EXPECT_EQ(dataOf(copy, "UTF8_STRING"), bytesOf(text));
  EXPECT_EQ(dataOf(copy, "text/plain;charset=utf-8"), bytesOf(text));
  EXPECT_EQ(dataOf(copy, "STRING"), bytesOf("h\xe9llo w\xf6rld \\u20ac"));  // GTK's own Latin-1 fallback
}

struct ForeignCase {
  std::string name;
  bool gtk;  // else xclip
  std::string target;
  Bytes data;
  friend void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }
};

class ForeignOwnerTest : public ClipboardTest, public testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignOwnerTest, TargetIsReadExactly) {
  const ForeignCase& c = GetParam();
  auto owner = c.gtk ? gtkOwns({{c.target, c.data}}) : xclipOwns(c.target, c.data);
  auto copy = snapshot();
  EXPECT_EQ(typesOf(copy), Types{c.target});
  std::optional<Bytes> data = dataOf(copy, c.target);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), c.data.size());
  EXPECT_TRUE(*data == c.data);
}

INSTANTIATE_TEST_SUITE_P(Owners, ForeignOwnerTest,
                         testing::Values(ForeignCase{"XclipText", false, "UTF8_STRING", bytesOf("héllo\nwörld\n")},
                                         ForeignCase{"XclipPng", false, "image/png", pngBytes()},
                                         // Several MB: both owners send them in increments (INCR).
                                         ForeignCase{"XclipLarge", false, "image/png", randomBytes(6 << 20, 1)},
                                         ForeignCase{"GtkLarge", true, "application/octet-stream",
                                                     randomBytes(5 << 20, 2)}),
                         [](const auto& instance) { return instance.param.name; });

TEST_F(ClipboardTest, LargeForeignDataReallyCameInIncrements) {
  Bytes large = randomBytes(3 << 20, 3);
  auto owner = xclipOwns("image/png", large);
  auto raw = newRawClient();
  auto reply = raw->convert("image/png");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, "INCR");  // else the cases above would not test INCR
}

TEST_F(ClipboardTest, ClipboardWithoutOwnerHasNoItems) { EXPECT_EQ(snapshot(), std::vector<PasteboardItemData>{}); }

// Over the budget: the copy stops, the paste takes its fallback.
TEST_F(ClipboardTest, DataOverTheBudgetIsTooLarge) {
  auto owner = childOwner({{"text/html", {"text/html", 8, bytesOf("12345")}}, {"UTF8_STRING", {"UTF8_STRING", 8, bytesOf("678")}}});
  ASSERT_TRUE(owner.ready());
  EXPECT_TRUE(board->snapshot(8));
  EXPECT_EQ(board->snapshot(7), std::unexpected(platform::SnapshotFailure::tooLarge));
  ASSERT_TRUE(board->writeText("ours", false));
  EXPECT_TRUE(board->snapshot(4));
  EXPECT_EQ(board->snapshot(3), std::unexpected(platform::SnapshotFailure::tooLarge));
}

// Owners that misbehave cost us a bounded wait, never a hang.
TEST_F(ClipboardTest, OwnerThatNeverAnswersMakesTheBoardUnreadable) {
  ChildClient owner = childOwner({{"UTF8_STRING", {"UTF8_STRING", 8, bytesOf("silent")}}}, false);
  ASSERT_TRUE(owner.ready());
  EXPECT_FALSE(snapshot());
}

TEST_F(ClipboardTest, OtherHandlersGetTheirEventsWhileWeWait) {
  // The owner does not answer; instead it changes a property of the root
  // window, which another handler of our connection is watching.
  ChildClient owner(
      [](RawClient& client) {
        client.answering = false;
        return client.own("CLIPBOARD");
      },
      [](RawClient& client, const XSelectionRequestEvent&) {
        XChangeProperty(client.x11().display(), client.x11().root(), client.atom("CLIPBOARD_TEST_POKE"), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>("x"), 1);
        XFlush(client.x11().display());
      });
  ASSERT_TRUE(owner.ready());
  XSelectInput(x11->display(), x11->root(), PropertyChangeMask);
  bool reading = false, pokedWhileReading = false;
  Atom poke = x11->atom("CLIPBOARD_TEST_POKE");
  x11->addHandler([&](XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.atom == poke) pokedWhileReading = reading;
  });
  reading = true;
  EXPECT_FALSE(snapshot());
  reading = false;
  EXPECT_TRUE(pokedWhileReading);
}

TEST_F(ClipboardTest, OwnerThatStopsMidTransferGivesNoData) {
  // It announces an increment transfer and never sends a chunk.
  ChildClient owner = childOwner({{"image/png", {"INCR", 32, atomBytes({1 << 20})}}});
  ASSERT_TRUE(owner.ready());
  EXPECT_EQ(board->snapshot(native::TemporaryPasteboard::sessionMaxBytes),
            std::unexpected(platform::SnapshotFailure::unreadable));
  // The board still works.
  auto xclip = xclipOwns("UTF8_STRING", bytesOf("after"));
  auto after = snapshot();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->front().entries, (std::vector<std::pair<std::string, Bytes>>{{"UTF8_STRING", bytesOf("after")}}));
}

// Each target alone answers within its patience, but the whole would block
// the main loop for many seconds: one snapshot gets one deadline.
TEST_F(ClipboardTest, ASlowOrTricklingOwnerCostsOneSnapshotDeadlineAtMost) {
  using Behaviour = testsupport::HostileClipboardOwner::Behaviour;
  const struct {
    const char* name;
    Behaviour behaviour;
  } cases[] = {
      {"100 targets, each answered after 0.45 s", {.targets = 100, .answerDelay = 0.45}},
      {"100 targets, each answered after 0.95 s", {.targets = 100, .answerDelay = 0.95}},
      {"400 KB trickling in 4 KB increments every 0.1 s",
       {.targets = 1, .bytes = 400 << 10, .chunkBytes = 4 << 10, .chunkDelay = 0.1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::HostileClipboardOwner owner(c.behaviour);
    ASSERT_TRUE(owner.ready());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(snapshot()) << "read as unreadable";
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, linuxdesktop::clipboard::kSnapshotSeconds + 0.25);
  }
  // A well-behaved owner right after is read as usual.
  auto xclip = xclipOwns("UTF8_STRING", bytesOf("after"));
  auto after = snapshot();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->front().entries, (std::vector<std::pair<std::string, Bytes>>{{"UTF8_STRING", bytesOf("after")}}));
}

TEST_F(ClipboardTest, OwnerOfferingOnlyMetaTargetsHoldsNothing) {
  ChildClient owner = childOwner({});  // answers TARGETS with TARGETS alone
  ASSERT_TRUE(owner.ready());
  EXPECT_EQ(snapshot(), std::vector<PasteboardItemData>{});
}

}  // namespace
}  // namespace clipboardtest
