#pragma once
// The general pasteboard over the Wayland clipboard, through wlr-data-control
// (DataControlClipboard).
//
// - The change count moves on every change of the selection the compositor
//   reports, ours included; our own writes are counted when they return.
// - The board holds one item while somebody offers a selection, none
//   otherwise. Another client's types are its MIME types, verbatim, without
//   the meta targets; a snapshot reads each in turn within one deadline.
//   While the selection is ours, the board answers from memory what we wrote.
// - Our text takes the selection under every text type applications ask for,
//   with the history markers when it is to be hidden (shared/clipboard). A
//   put-back content is one item: items are merged as on X11.
// - Wayland does not say who reads: a reader hands the compositor a pipe,
//   and the compositor hands it to us. Nothing is kept for a late paste, and
//   fetchBy always answers unguarded.
// - Our selection lives only while we serve it: at exit, the keeper takes it
//   over (shared/clipboard/Keeper.h).
// - Without a connection, or on a compositor without data control, the board
//   cannot be read, its change count stays, and writes fail.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Pasteboard.h"
#include "platform/wayland/clipboard/DataControlClipboard.h"
#include "platform/wayland/connection/WaylandConnection.h"

namespace waylanddesktop {

class DataControlPasteboard final : public platform::Pasteboard {
 public:
  // keeperPath: velimar-wayland-clipboard-keeper, started at exit.
  DataControlPasteboard(WaylandConnection* connection, std::string keeperPath);
  ~DataControlPasteboard() override;
  DataControlPasteboard(const DataControlPasteboard&) = delete;
  DataControlPasteboard& operator=(const DataControlPasteboard&) = delete;

  std::int64_t changeCount() override;
  std::expected<platform::PasteboardContent, platform::SnapshotFailure> snapshot(std::int64_t maxBytes) override;
  bool writeText(std::string_view utf8, bool hideFromHistory) override;
  // keep is ignored: this board cannot tell its readers apart.
  bool putBack(const platform::PasteboardContent& content, const std::optional<Keep>& keep) override;
  platform::PasteFetch fetchBy(base::Pid recipient) override;
  // While the selection is ours, the keeper takes over what we wrote last.
  void prepareForExit() override;

 private:
  bool write(ClipboardContent content);
  // Whether the selection is still the one we wrote last, as of now.
  bool holding();

  std::unique_ptr<DataControlClipboard> clipboard_;
  // What we wrote last, as written: our text under its own name, not yet
  // under every text type (the keeper serves it the same way).
  ClipboardContent written_;
  std::string keeperPath_;
};

}  // namespace waylanddesktop
