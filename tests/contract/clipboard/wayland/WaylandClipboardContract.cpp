// The clipboard contract on the Wayland clipboard of the headless Wayland
// desktop (tools/wayland-desktop.sh), through data control: other
// applications are processes of their own, GTK windows that copy and
// readers with their own connection to the compositor.
//
// Wayland does not tell the selection's source who reads: the reader hands
// the compositor one end of a pipe, and the source gets that end alone.
// This pasteboard cannot tell its readers apart, so nothing is kept for a
// late paste, and the suite holds it to that.

#include <csignal>

#include "contract/clipboard/ClipboardContract.h"
#include "contract/clipboard/wayland/DataControlReader.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/clipboard/DataControlPasteboard.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "support/Subprocess.h"
#include "wayland/support/ClipboardWindow.h"

namespace contract {
namespace {

class WaylandReader final : public Reader {
 public:
  explicit WaylandReader(DataControlReader::Pump pump) : reader_(std::move(pump)) {}
  base::Pid pid() const override { return reader_.pid(); }
  std::optional<Bytes> pastes(const std::string& type) override { return reader_.paste(type); }
  std::vector<std::string> offeredTypes() override { return reader_.types(); }

 private:
  DataControlReader reader_;
};

class WaylandClipboard {
 public:
  static const std::string textType;
  static constexpr bool tellsReadersApart = false;

  WaylandClipboard() {
    std::signal(SIGPIPE, SIG_IGN);  // as the program does: a reader that goes away must not end us
    connection_ = waylanddesktop::WaylandConnection::connect();
    if (!connection_ || !clearClipboard()) return;
    board_ = std::make_unique<waylanddesktop::DataControlPasteboard>(connection_.get(),
                                                                      VELIMAR_WAYLAND_CLIPBOARD_KEEPER);
  }
  // A keeper started by a test serves until somebody else takes the clipboard.
  ~WaylandClipboard() {
    board_.reset();
    clearClipboard();
  }

  bool ready() { return board_ != nullptr && probe_.pid() > 0; }
  platform::Pasteboard& board() { return *board_; }

  void anotherApplicationCopies(const Content& content) { copies(content, 0); }
  void aSlowApplicationCopies(int types, double secondsPerType) {
    Content content;
    for (int i = 0; i < types; ++i) content.emplace_back("data-" + std::to_string(i), bytes("slow"));
    copies(content, secondsPerType);
  }
  std::unique_ptr<Reader> newReader() { return std::make_unique<WaylandReader>(pump()); }
  void wait(double seconds) {
    loop_.runUntil([] { return false; }, seconds);
  }
  double now() { return loop_.now(); }
  void endSession() {
    board_.reset();
    connection_.reset();
  }

 private:
  DataControlReader::Pump pump() {
    return [this](const std::function<bool()>& done, double seconds) { return loop_.runUntil(done, seconds); };
  }
  // wl-clipboard empties it, as the user's own tool would.
  static bool clearClipboard() {
    testsupport::Subprocess clear({"/usr/bin/wl-copy", "--clear"});
    return clear.wait() == 0;
  }
  // A GTK window takes the selection, then offers its types one by one.
  void copies(const Content& content, double answerSeconds) {
    const std::int64_t before = board_->changeCount();
    owners_.push_back(waylandtest::startClipboardWindow(content, answerSeconds));
    EXPECT_NE(owners_.back(), nullptr) << "the other application did not take the selection";
    EXPECT_TRUE(loop_.runUntil(
        [&] { return board_->changeCount() != before && waylandtest::offersEvery(probe_.types(), content); }, 10))
        << "the other application did not offer its types";
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::WaylandConnection> connection_;
  std::unique_ptr<waylanddesktop::DataControlPasteboard> board_;
  // Sees what the other applications offer, to know when they have copied.
  DataControlReader probe_{pump()};
  std::vector<std::unique_ptr<testsupport::Subprocess>> owners_;
};

const std::string WaylandClipboard::textType = "text/plain;charset=utf-8";

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, ClipboardContract, WaylandClipboard);

}  // namespace contract
