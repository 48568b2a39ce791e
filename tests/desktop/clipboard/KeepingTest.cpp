// Giving the user's clipboard back while the text stays for the process a
// paste went to: the X server names the process of each requestor's window,
// so that process alone reads the text, once; everybody else reads what was
// put back. The backend and the pasteboard seam as the temporary pasteboard
// drives them.

#include <gtest/gtest.h>

#include "support/clipboard/ChildClient.h"
#include "desktop/clipboard/ClipboardFixture.h"

namespace clipboardtest {
namespace {

using platform::PasteFetch;

class KeepingTest : public ClipboardTest {
 protected:
  RawClient::Pump serving() {
    return [this](const std::function<bool()>& done, double seconds) { return pumpUntil(done, seconds); };
  }
  // The user's content comes back while we hold the dictated text.
  void pasteThenPutBack(const std::optional<platform::Pasteboard::Keep>& keep) {
    ASSERT_TRUE(board->writeText("dictated", true));
    ASSERT_TRUE(board->putBack({textItem("the user's words")}, keep));
  }
};

TEST_F(KeepingTest, OnlyTheRecipientsProcessReadsTheKeptTextAndOnlyOnce) {
  ChildReader target, other;
  pasteThenPutBack(platform::Pasteboard::Keep{target.pid(), std::nullopt});
  EXPECT_EQ(board->fetchBy(target.pid()), PasteFetch::kept);
  EXPECT_EQ(other.read("UTF8_STRING", serving()), bytesOf("the user's words"));
  EXPECT_EQ(paste("UTF8_STRING"), bytesOf("the user's words")) << "xclip";
  // Asking what there is does not count as having it.
  auto listed = target.read("TARGETS", serving());
  ASSERT_TRUE(listed);
  EXPECT_EQ(board->fetchBy(target.pid()), PasteFetch::kept);
  EXPECT_EQ(target.read("UTF8_STRING", serving()), bytesOf("dictated"));
  EXPECT_EQ(board->fetchBy(target.pid()), PasteFetch::fetched);
  EXPECT_EQ(target.read("UTF8_STRING", serving()), bytesOf("the user's words"));
}

TEST_F(KeepingTest, NothingIsKeptForAProcessThatHadTheTextAlready) {
  ChildReader target;
  ASSERT_TRUE(board->writeText("dictated", false));
  EXPECT_EQ(target.read("UTF8_STRING", serving()), bytesOf("dictated"));
  ASSERT_TRUE(board->putBack({textItem("the user's words")}, platform::Pasteboard::Keep{target.pid(), std::nullopt}));
  EXPECT_EQ(board->fetchBy(target.pid()), PasteFetch::fetched);
  EXPECT_EQ(target.read("UTF8_STRING", serving()), bytesOf("the user's words"));
}

TEST_F(KeepingTest, KeepingEndsWithItsTimeOurNextWriteOrAnotherOwner) {
  enum class End { time, ourWrite, anotherOwner };
  const struct {
    const char* name;
    End end;
  } cases[] = {
      {"its time is up", End::time},
      {"we write again", End::ourWrite},
      {"another client takes the clipboard", End::anotherOwner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildReader target;
    pasteThenPutBack(platform::Pasteboard::Keep{target.pid(), 0.3});
    std::unique_ptr<OwnerProcess> xclip;
    if (c.end == End::time) pump(0.35);
    if (c.end == End::ourWrite) {
      ASSERT_TRUE(board->writeText("the user's words", false));
    }
    if (c.end == End::anotherOwner) xclip = xclipOwns("UTF8_STRING", bytesOf("the user's words"));
    EXPECT_EQ(board->fetchBy(target.pid()), PasteFetch::unguarded);
    EXPECT_EQ(target.read("UTF8_STRING", serving()), bytesOf("the user's words"));
  }
}

}  // namespace
}  // namespace clipboardtest
