// The clipboard contract on the simulated desktop's pasteboard: other
// applications are its external writes and readers, on the virtual clock.

#include "contract/clipboard/ClipboardContract.h"

#include "platform/sim/SimPasteboard.h"
#include "platform/sim/VirtualLoop.h"

namespace contract {
namespace {

// Reads go straight to the board under this reader's pid, with no process and no pump. The board
// is held by reference and must outlive the reader.
class SimReader final : public Reader {
 public:
  SimReader(sim::SimPasteboard& board, base::Pid pid) : board_(board), pid_(pid) {}
  base::Pid pid() const override { return pid_; }
  std::optional<Bytes> pastes(const std::string& type) override { return board_.dataFor(pid_, type); }
  std::vector<std::string> offeredTypes() override { return board_.typesFor(pid_); }

 private:
  sim::SimPasteboard& board_;
  base::Pid pid_;
};

class SimClipboard {
 public:
  static const std::string textType;
  static constexpr bool tellsReadersApart = true;

  bool ready() { return true; }
  platform::Pasteboard& board() { return board_; }
  void anotherApplicationCopies(const Content& content) { board_.externalWrite({item(content)}); }
  void aSlowApplicationCopies(int types, double secondsPerType) {
    Content content;
    // With types = 3 the item offers data-0, data-1 and data-2, each holding the bytes of "slow".
    // The delay goes to the board with the write, not into the data.
    for (int i = 0; i < types; ++i) content.emplace_back("data-" + std::to_string(i), bytes("slow"));
    board_.externalWrite({item(content)}, secondsPerType);
  }
  // The first reader is pid 700, the next 701, so the board sees two readers as two applications.
  std::unique_ptr<Reader> newReader() { return std::make_unique<SimReader>(board_, nextPid_++); }
  void wait(double seconds) { loop_.advance(seconds); }
  double now() { return loop_.now(); }
  // The simulated clipboard is the desktop's: it does not go with the session.
  void endSession() {}

 private:
  static platform::PasteboardItemData item(const Content& content) {
    platform::PasteboardItemData item;
    for (const auto& [type, data] : content) item.setData(data, type);
    return item;
  }

  // Must stay ahead of board_, which is built with its address and is destroyed before it.
  sim::VirtualLoop loop_;
  sim::SimPasteboard board_{&loop_};
  base::Pid nextPid_ = 700;
};

const std::string SimClipboard::textType(sim::SimPasteboard::textType);

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, ClipboardContract, SimClipboard);

}  // namespace contract
