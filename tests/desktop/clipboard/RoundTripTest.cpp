// A paste borrows the clipboard: snapshot, write our text, put the snapshot
// back. Other clients must then get exactly what the original owner gave
// them, type and format included, from us.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "desktop/clipboard/ClipboardFixture.h"

namespace clipboardtest {
namespace {

using Replies = std::map<std::string, RawClient::Reply>;

// What a client gets for each type, as it gets it.
Replies repliesFor(RawClient& raw, const PasteboardItemData& item) {
  Replies replies;
  for (const auto& [type, data] : item.entries) {
    if (auto reply = raw.convert(type)) replies[type] = *reply;
  }
  return replies;
}

struct RoundTripCase {
  std::string name;
  bool gtkText;
  friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

class RoundTripTest : public ClipboardTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, RestoredClipboardGivesBackTheOriginalReplies) {
  const std::vector<std::pair<std::string, Bytes>> textHtmlAndImage{
      {"UTF8_STRING", bytesOf("héllo")}, {"text/html", bytesOf("<b>héllo</b>")}, {"image/png", pngBytes()}};
  auto owner = GetParam().gtkText ? gtkOwnsText("héllo wörld €") : gtkOwns(textHtmlAndImage);
  auto raw = newRawClient();
  std::optional<std::vector<PasteboardItemData>> copy = snapshot();
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->size(), 1u);
  Replies original = repliesFor(*raw, copy->front());
  ASSERT_EQ(original.size(), copy->front().entries.size());

  // The paste.
  ASSERT_TRUE(board->writeText("dictated", true));
  std::int64_t owned = board->changeCount();
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("dictated"));

  // The restore, while the clipboard is still ours; the original owner then goes.
  ASSERT_EQ(board->changeCount(), owned);
  ASSERT_TRUE(board->putBack(*copy, std::nullopt));
  owner.reset();
  pump(0.2);

  Replies restored = repliesFor(*raw, copy->front());
  EXPECT_EQ(restored.size(), original.size());
  for (const auto& [type, reply] : original) {
    ASSERT_TRUE(restored.contains(type)) << type;
    EXPECT_EQ(restored[type].type, reply.type) << type;
    EXPECT_EQ(restored[type].format, reply.format) << type;
    EXPECT_TRUE(restored[type].bytes == reply.bytes) << type;
    EXPECT_EQ(paste(type), reply.bytes) << type;
  }
  // No marker left behind, and the board answers from memory what it holds.
  EXPECT_FALSE(paste("x-kde-passwordManagerHint"));
  EXPECT_EQ(snapshot(), copy);
}

INSTANTIATE_TEST_SUITE_P(Owners, RoundTripTest,
                         testing::Values(RoundTripCase{"GtkText", true}, RoundTripCase{"TextHtmlAndImage", false}),
                         [](const auto& instance) { return instance.param.name; });

TEST_F(ClipboardTest, AnotherClientTakingTheClipboardReplacesOurContent) {
  ASSERT_TRUE(board->writeText("ours", false));
  std::int64_t owned = board->changeCount();
  auto xclip = xclipOwns("UTF8_STRING", bytesOf("theirs"));
  EXPECT_NE(board->changeCount(), owned);
  EXPECT_EQ(snapshot(), std::vector{textItem("theirs")});
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("theirs"));

  // Taking it back is a write like any other.
  ASSERT_TRUE(board->writeText("ours again", false));
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("ours again"));
  EXPECT_TRUE(xclip->process().wait(std::chrono::seconds(2)));  // xclip ends when it loses the clipboard
}

// X has one item per selection: the items put back are merged, the first
// with a type giving its data; none leaves us the owner of an empty clipboard.
TEST_F(ClipboardTest, ItemsPutBackAreMergedAndNoneEmptiesTheClipboard) {
  PasteboardItemData html;
  html.setString("<b>x</b>", "text/html");
  html.setString("first", "UTF8_STRING");
  ASSERT_TRUE(board->putBack({html, textItem("second")}, std::nullopt));
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("first"));
  EXPECT_EQ(paste("text/html"), bytesOf("<b>x</b>"));

  ASSERT_TRUE(board->putBack({}, std::nullopt));
  EXPECT_EQ(snapshot(), std::vector<PasteboardItemData>{});
  EXPECT_FALSE(paste("UTF8_STRING"));
  std::vector<std::string> targets = pastedTargets();
  EXPECT_EQ(targets, (std::vector<std::string>{"TARGETS", "TIMESTAMP", "MULTIPLE"}));  // we own it, empty
}

}  // namespace
}  // namespace clipboardtest
