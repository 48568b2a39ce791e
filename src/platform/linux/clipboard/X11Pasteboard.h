#pragma once
// The general pasteboard over the X11 CLIPBOARD selection.
//
// - The change count moves on every ownership change of CLIPBOARD by anybody,
//   ourselves included, as the server reports it (XFixes). Our own
//   clearContents and writeObjects are already counted when they return.
// - The board holds one item while its owner offers some data, none
//   otherwise. A foreign owner's types are its targets, verbatim, without the
//   targets that describe the selection rather than hold data; each is
//   converted when asked for, waiting about a second for an owner that does
//   not answer. While we own CLIPBOARD, the board answers from memory.
// - clearContents makes us the owner of an empty clipboard rather than
//   leaving it without owner: clipboard managers fill an ownerless clipboard
//   with their last entry, which could race the write that follows.
// - X has one item per selection: writeObjects merges the items, the first
//   item with a type giving its data. Like any pasteboard it adds to what we
//   hold; after clearContents that is nothing.
// - Without a display (or without XFixes) the board cannot be read and
//   writes fail.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/base/X11Connection.h"

namespace linuxdesktop {

namespace clipboard {
class ClipboardClient;
}

class X11Pasteboard final : public platform::Pasteboard {
 public:
  // keeperPath: the clipboard keeper started at exit (clipboard/Keeper.h);
  // by default the one next to the program.
  X11Pasteboard(X11Connection* x11, GlibMainLoop& loop, std::optional<std::string> keeperPath = std::nullopt);
  ~X11Pasteboard() override;
  X11Pasteboard(const X11Pasteboard&) = delete;
  X11Pasteboard& operator=(const X11Pasteboard&) = delete;

  std::int64_t changeCount() override;
  std::optional<std::vector<std::shared_ptr<const platform::PasteboardItem>>> pasteboardItems() override;
  void clearContents() override;
  bool writeObjects(const std::vector<platform::PasteboardItemData>& items) override;
  // Answers the kept content to the recipient's clients, told apart by the
  // process the X server knows for the client that made the requestor's
  // window (X-Resource); without that extension nothing is kept.
  bool putBack(const std::vector<platform::PasteboardItemData>& items, const std::optional<Keep>& keep) override;
  platform::PasteFetch fetchBy(platform::Pid recipient) override;
  // While we own CLIPBOARD, our content must survive us: a clipboard manager
  // that runs is handed it (waiting for it a bounded time); when none took
  // it, the keeper takes it over.
  void prepareForExit() override;

 private:
  bool usable() const;
  bool own(const std::vector<platform::PasteboardItemData>& items, bool addToHeld,
           const std::optional<Keep>& keep = std::nullopt);

  std::shared_ptr<clipboard::ClipboardClient> client_;
  std::string keeperPath_;
};

}  // namespace linuxdesktop
