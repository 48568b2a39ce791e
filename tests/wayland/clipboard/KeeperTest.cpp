// The user's clipboard after the program: the keeper takes over what the
// pasteboard holds at exit, serves it to other clients byte for byte, and
// leaves once somebody else copies.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>

#include "platform/wayland/clipboard/DataControlPasteboard.h"
#include "wayland/clipboard/ClipboardFixture.h"
#include "wayland/support/WaylandDesktop.h"

namespace clipboardtest {
namespace {

using waylanddesktop::DataControlPasteboard;

Types sorted(Types types) {
  std::ranges::sort(types);
  return types;
}

// The keepers running now: the processes whose program is the keeper.
std::vector<pid_t> keepers() {
  static const std::filesystem::path keeper = std::filesystem::canonical(VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (!std::ranges::all_of(name, [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "exe", error) == keeper) found.push_back(std::stoi(name));
  }
  return found;
}

class KeeperTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    ASSERT_EQ(keepers(), std::vector<pid_t>{}) << "a keeper of another run still serves";
  }
  // Somebody else copies: the keeper has nothing to serve any more.
  void keeperLeavesOnTheNextCopy() {
    ASSERT_EQ(keepers().size(), 1u);
    auto other = wlCopy("copied after the session");
    EXPECT_TRUE(waylandtest::eventually([] { return keepers().empty(); })) << "the keeper did not leave";
    EXPECT_EQ(paste("text/plain"), bytes("copied after the session"));
  }
};

TEST_F(KeeperTest, TheUsersClipboardOutlivesTheProgramByteForByte) {
  Bytes picture{0x89, 'P', 'N', 'G', 0, 0, 0xff, 0x0a};
  Bytes large(3 * 1024 * 1024);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  const Types users{{"text/plain;charset=utf-8", bytes("the user's wörds")},
                    {"text/html", bytes("<b>the user's wörds</b>")},
                    {"image/png", picture},
                    {"application/x-large", large}};
  auto owner = gtkCopies(users);
  // The session in a process of its own: a paste, the user's content put
  // back, and the exit, without anything torn down.
  pid_t session = fork();
  if (session == 0) {
    auto connection = waylanddesktop::WaylandConnection::connect();
    DataControlPasteboard board(connection.get(), VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
    auto copy = board.snapshot(64000000);
    bool pasted = copy && board.writeText("dictated", true) && board.putBack(*copy, std::nullopt);
    if (pasted) board.prepareForExit();
    _exit(pasted ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(session, &status, 0), session);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the paste failed";
  owner.reset();
  EXPECT_EQ(sorted(pastedContent()), sorted(users));

  // A reader that goes away halfway does not end the keeper.
  auto halfway = std::make_unique<testsupport::Subprocess>(
      std::vector<std::string>{"/usr/bin/wl-paste", "--type", "application/x-large"});
  pumpUntil([] { return false; }, 0.05);
  halfway->signal(SIGKILL);
  halfway.reset();
  EXPECT_EQ(paste("application/x-large"), large);
  keeperLeavesOnTheNextCopy();
}

// Our text, when the session ends before the user's content went back;
// the pasteboard goes with the session's end.
TEST_F(KeeperTest, OurTextStaysWhenNothingWasPutBack) {
  auto board = std::make_unique<DataControlPasteboard>(connection_.get(), VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
  ASSERT_TRUE(board->writeText("dictated ✓", true));
  board->prepareForExit();
  board.reset();
  EXPECT_EQ(paste("text/plain;charset=utf-8"), bytes("dictated ✓"));
  EXPECT_EQ(paste("UTF8_STRING"), bytes("dictated ✓"));
  EXPECT_EQ(paste("org.nspasteboard.TransientType"), Bytes{}) << "still hidden from history";
  keeperLeavesOnTheNextCopy();
}

// What another client copied since our write is theirs: nothing to keep.
TEST_F(KeeperTest, NoKeeperStartsForAClipboardNoLongerOurs) {
  DataControlPasteboard board(connection_.get(), VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
  ASSERT_TRUE(board.writeText("dictated", false));
  auto other = wlCopy("copied meanwhile");
  board.prepareForExit();
  EXPECT_EQ(keepers(), std::vector<pid_t>{});
  EXPECT_EQ(paste("text/plain"), bytes("copied meanwhile"));
}

}  // namespace
}  // namespace clipboardtest
