/*
 * Presents the data control clipboard as a pasteboard, where a whole selection is one item with
 * several types. Both kinds of write pass through one private method that keeps the content in
 * written_. While the selection is still ours, snapshots are answered from that copy and the
 * keeper is given it at exit; otherwise the clipboard is read.
 */
#include "platform/wayland/clipboard/DataControlPasteboard.h"

#include <utility>

#include "platform/shared/clipboard/Keeper.h"

namespace waylanddesktop {

namespace {

using Snapshot = std::expected<platform::PasteboardContent, platform::SnapshotFailure>;

// The one item of a selection's content; none for an empty one.
Snapshot itemOf(const ClipboardContent& content, std::int64_t maxBytes) {
  if (content.empty()) return platform::PasteboardContent{};
  platform::PasteboardItemData item;
  std::int64_t total = 0;
  for (const auto& [type, data] : content) {
    // The limit covers all types together: with a limit of 100, types of 60 and 50 bytes fail at
    // the second, at 110.
    total += static_cast<std::int64_t>(data->size());
    if (total > maxBytes) return std::unexpected(platform::SnapshotFailure::tooLarge);
    item.setData(*data, type);
  }
  return platform::PasteboardContent{std::move(item)};
}

}  // namespace

DataControlPasteboard::DataControlPasteboard(WaylandConnection* connection, std::string keeperPath)
    : clipboard_(connection != nullptr ? DataControlClipboard::create(*connection) : nullptr),
      keeperPath_(std::move(keeperPath)) {}

DataControlPasteboard::~DataControlPasteboard() = default;

std::int64_t DataControlPasteboard::changeCount() { return clipboard_ ? clipboard_->changeCount() : 0; }

// Dereferences clipboard_ without a test, so callers check it first.
bool DataControlPasteboard::holding() {
  // The count is current once it returns: a client that took the selection
  // from us has been heard of.
  clipboard_->changeCount();
  return clipboard_->ownsSelection();
}

Snapshot DataControlPasteboard::snapshot(std::int64_t maxBytes) {
  if (!clipboard_) return std::unexpected(platform::SnapshotFailure::unreadable);
  // Gives back the names that were written, not the longer list under which they may be served.
  if (holding()) return itemOf(written_, maxBytes);
  // One deadline for every type together, as the seam has it.
  auto copy = clipboard_->snapshot(
      {.perTypeSeconds = snapshotSeconds, .totalSeconds = snapshotSeconds, .maxBytes = maxBytes});
  if (!copy) {
    return std::unexpected(copy.error() == SnapshotFailure::tooLarge ? platform::SnapshotFailure::tooLarge
                                                                     : platform::SnapshotFailure::unreadable);
  }
  return itemOf(*copy, maxBytes);
}

bool DataControlPasteboard::write(ClipboardContent content) {
  if (!clipboard_) return false;
  // Kept whatever the write returns, since holding decides later whether it still counts.
  written_ = std::move(content);
  return clipboard_->write(written_);
}

bool DataControlPasteboard::writeText(std::string_view utf8, bool hideFromHistory) {
  return write(linuxdesktop::clipboard::textEntries(utf8, hideFromHistory));
}

bool DataControlPasteboard::putBack(const platform::PasteboardContent& content, const std::optional<Keep>&) {
  return write(linuxdesktop::clipboard::merge(content));
}

platform::PasteFetch DataControlPasteboard::fetchBy(base::Pid) { return platform::PasteFetch::unguarded; }

void DataControlPasteboard::prepareForExit() {
  // The order matters: holding needs a clipboard and costs a round trip, so it comes last. After
  // an emptying write there is nothing to hand over.
  if (!clipboard_ || written_.empty() || !holding()) return;
  linuxdesktop::clipboard::startKeeper(keeperPath_, {written_, {}, std::nullopt});
}

}  // namespace waylanddesktop
