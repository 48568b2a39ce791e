#pragma once
// The general pasteboard over the X11 CLIPBOARD selection.
//
// - The change count moves on every ownership change of CLIPBOARD by anybody,
//   ourselves included, as the server reports it (XFixes). Our own
//   clearContents and writeObjects are already counted when they return.
// - The board holds one item while its owner offers some data, none
//   otherwise. A foreign owner's types are its targets, verbatim, without the
//   targets that describe the selection rather than hold data; a snapshot
//   converts each in turn, within one deadline. While we own CLIPBOARD, the
//   board answers from memory.
// - Our text takes CLIPBOARD in one claim, offered under every text target
//   requesters ask for; the history markers come with the hint that X
//   clipboard managers honour. A put-back content is one item: X has one
//   item per selection, so items are merged, the first with a type giving
//   its data.
// - Without a display (or without XFixes) the board cannot be read and
//   writes fail.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/shared/clipboard/Targets.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

namespace clipboard {
class ClipboardClient;
}

class X11Pasteboard final : public platform::Pasteboard {
 public:
  // keeperPath: the clipboard keeper started at exit (shared/clipboard/Keeper.h);
  // by default the one next to the program.
  X11Pasteboard(X11Connection* x11, GlibMainLoop& loop, std::optional<std::string> keeperPath = std::nullopt);
  ~X11Pasteboard() override;
  X11Pasteboard(const X11Pasteboard&) = delete;
  X11Pasteboard& operator=(const X11Pasteboard&) = delete;

  std::int64_t changeCount() override;
  std::expected<platform::PasteboardContent, platform::SnapshotFailure> snapshot(std::int64_t maxBytes) override;
  bool writeText(std::string_view utf8, bool hideFromHistory) override;
  // Answers the kept content to the recipient's clients, told apart by the
  // process the X server knows for the client that made the requestor's
  // window (X-Resource); without that extension nothing is kept.
  bool putBack(const platform::PasteboardContent& content, const std::optional<Keep>& keep) override;
  platform::PasteFetch fetchBy(base::Pid recipient) override;
  // While we own CLIPBOARD, our content must survive us: a clipboard manager
  // that runs is handed it (waiting for it a bounded time); when none took
  // it, the keeper takes it over.
  void prepareForExit() override;

 private:
  bool usable() const;
  bool own(const clipboard::Entries& entries, const std::optional<Keep>& keep);

  std::shared_ptr<clipboard::ClipboardClient> client_;
  std::string keeperPath_;
};

}  // namespace linuxdesktop
