#pragma once
// The clipboard tests run under the test desktop (tools/test-desktop.sh);
// without a display they fail. Other clients are real ones: xclip, GTK
// (tests/desktop/apps/clipboard_owner.py, fields.py) and RawClient.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/clipboard/RawClient.h"
#include "platform/Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/linux/clipboard/X11Pasteboard.h"
#include "support/Subprocess.h"

namespace clipboardtest {

using platform::Bytes;
using platform::PasteboardItemData;

// A clipboard owner in another process, stopped when destroyed.
class OwnerProcess {
 public:
  explicit OwnerProcess(std::vector<std::string> argv) : process_(std::move(argv)) {}
  ~OwnerProcess();
  testsupport::Subprocess& process() { return process_; }

 private:
  testsupport::Subprocess process_;
};

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Serves the main loop until done() holds; false on timeout.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 5);
  void pump(double seconds) {
    pumpUntil([] { return false; }, seconds);
  }

  // xclip owning CLIPBOARD with data under target; returns once it owns it.
  std::unique_ptr<OwnerProcess> xclipOwns(const std::string& target, const Bytes& data);
  // A GTK application owning CLIPBOARD with text, the way GTK offers text.
  std::unique_ptr<OwnerProcess> gtkOwnsText(const std::string& text);
  // A GTK application owning CLIPBOARD with exactly these targets and bytes.
  std::unique_ptr<OwnerProcess> gtkOwns(const std::vector<std::pair<std::string, Bytes>>& targets);

  // What another client (xclip -o) gets for target; absent when refused.
  std::optional<Bytes> paste(const std::string& target);
  std::vector<std::string> pastedTargets();

  // Everything on the board, within the session's budget.
  std::optional<std::vector<PasteboardItemData>> snapshot();
  // Another client, waiting through our main loop (which keeps serving the board).
  std::unique_ptr<RawClient> newRawClient();

  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<linuxdesktop::X11Connection> x11;
  std::unique_ptr<linuxdesktop::X11Pasteboard> board;

 private:
  // Starts an owner, feeding it input when given, and waits until it owns CLIPBOARD.
  std::unique_ptr<OwnerProcess> startOwner(std::vector<std::string> argv, const std::optional<Bytes>& input);
};

// Text as another application copies it.
PasteboardItemData textItem(const std::string& utf8);
Bytes randomBytes(std::size_t size, unsigned seed);
Bytes pngBytes();

}  // namespace clipboardtest
