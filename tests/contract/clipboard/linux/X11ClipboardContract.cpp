// The clipboard contract on the X11 CLIPBOARD of the test desktop
// (tools/test-desktop.sh): other applications are X clients in processes of
// their own, so that the X server names their process as it would a real
// application's.

#include "contract/clipboard/ClipboardContract.h"

#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "support/HostileClipboardOwner.h"
#include "support/clipboard/ChildClient.h"

namespace contract {
namespace {

using clipboardtest::ChildClient;
using clipboardtest::ChildReader;
using clipboardtest::RawClient;

// pid() and both reads go through the same child, so the pid reported is that of the process doing
// the pasting.
class X11Reader final : public Reader {
 public:
  X11Reader(linuxdesktop::X11Connection& x11, RawClient::Pump pump) : x11_(x11), pump_(std::move(pump)) {}
  base::Pid pid() const override { return reader_.pid(); }
  std::optional<Bytes> pastes(const std::string& type) override { return reader_.read(type, pump_); }
  std::vector<std::string> offeredTypes() override {
    std::vector<std::string> names;
    // TARGETS is the target by which an X selection owner lists its formats, as atoms. A read that
    // gets no answer yields an empty list, the same as an owner that offers nothing.
    auto listed = reader_.read("TARGETS", pump_);
    for (Atom atom : listed ? clipboardtest::atomsOf(*listed) : std::vector<Atom>{}) {
      char* name = XGetAtomName(x11_.display(), atom);
      // An atom without a name is skipped, since a string cannot be built from null.
      if (name == nullptr) continue;
      names.emplace_back(name);
      XFree(name);
    }
    return names;
  }

 private:
  // Atom names are the server's: any connection of ours reads them.
  linuxdesktop::X11Connection& x11_;
  RawClient::Pump pump_;
  ChildReader reader_;
};

class X11Clipboard {
 public:
  static const std::string textType;
  static constexpr bool tellsReadersApart = true;

  // Two connections, because endSession() closes x11_ while readers and the destructor still need
  // names_ afterwards. When x11_ does not open, board_ stays null and ready() is false.
  X11Clipboard() : names_(linuxdesktop::X11Connection::open()), x11_(linuxdesktop::X11Connection::open()) {
    if (!x11_) return;
    releaseClipboard();
    board_ = std::make_unique<linuxdesktop::X11Pasteboard>(x11_.get(), loop_, VELIMAR_CLIPBOARD_KEEPER);
  }
  // A keeper started by a test serves until somebody else takes the clipboard.
  ~X11Clipboard() {
    // The board goes first, so that the release that follows also takes the clipboard from
    // whatever the board left serving it.
    board_.reset();
    if (names_) releaseClipboard();
  }

  bool ready() { return names_ && board_ != nullptr; }
  platform::Pasteboard& board() { return *board_; }

  void anotherApplicationCopies(const Content& content) {
    std::map<std::string, RawClient::Reply> offered;
    // The 8 is the X format: the data is a string of 8-bit units. A type listed twice keeps its
    // last data, as the map has one entry a type.
    for (const auto& [type, data] : content) offered[type] = RawClient::Reply{type, 8, data};
    owners_.push_back(std::make_unique<ChildClient>([offered](RawClient& client) {
      client.offered = offered;
      return client.own("CLIPBOARD");
    }));
    EXPECT_TRUE(owners_.back()->ready()) << "the other application did not take CLIPBOARD";
  }
  void aSlowApplicationCopies(int types, double secondsPerType) {
    slowOwner_ = std::make_unique<testsupport::HostileClipboardOwner>(
        testsupport::HostileClipboardOwner::Behaviour{.targets = types, .answerDelay = secondsPerType});
    EXPECT_TRUE(slowOwner_->ready()) << "the slow application did not take CLIPBOARD";
  }
  std::unique_ptr<Reader> newReader() {
    // The pump runs the loop the board was given, so the board can answer while the child waits
    // for its paste. The reader holds this fixture's pointer and names_, so it must not outlive
    // the fixture.
    return std::make_unique<X11Reader>(*names_, [this](const std::function<bool()>& done, double seconds) {
      return loop_.runUntil(done, seconds);
    });
  }
  void wait(double seconds) {
    // The condition never holds, so the loop serves for the full time.
    loop_.runUntil([] { return false; }, seconds);
  }
  double now() { return loop_.now(); }
  void endSession() {
    // The board holds a plain pointer to the connection, so it must go before x11_. ready() is
    // false from here on and board() must not be called.
    board_.reset();
    x11_.reset();
  }

 private:
  void releaseClipboard() {
    XSetSelectionOwner(names_->display(), names_->atom("CLIPBOARD"), None, CurrentTime);
    // Waits until the server has handled the release, so that a copy made next on another
    // connection cannot be overtaken by it.
    XSync(names_->display(), False);
  }

  // Members are destroyed in reverse order: the loop comes first here because the board uses it to
  // the end.
  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<linuxdesktop::X11Connection> names_;
  std::unique_ptr<linuxdesktop::X11Connection> x11_;
  std::unique_ptr<linuxdesktop::X11Pasteboard> board_;
  std::vector<std::unique_ptr<ChildClient>> owners_;
  std::unique_ptr<testsupport::HostileClipboardOwner> slowOwner_;
};

const std::string X11Clipboard::textType = "UTF8_STRING";

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(X11, ClipboardContract, X11Clipboard);

}  // namespace contract
