/*
 * Swaps text onto the clipboard and later puts the former content back. begin copies what is
 * there, writes the text and records the change count that follows its own write. restore compares
 * that count with the present one and writes the copy back only when they match.
 */
#include "platform/wayland/clipboard/ClipboardTransaction.h"

#include <memory>

namespace waylanddesktop {

std::expected<void, ClipboardTransaction::Failure> ClipboardTransaction::begin(std::string_view text,
                                                                               bool hideFromHistory) {
  if (ownedCount_) return std::unexpected(Failure::alreadyStarted);
  auto copy = clipboard_.snapshot(limits_);
  if (!copy) {
    return std::unexpected(copy.error() == SnapshotFailure::tooLarge ? Failure::tooLarge : Failure::cannotSnapshot);
  }
  snapshot_ = std::move(*copy);
  const ClipboardContent ours = linuxdesktop::clipboard::textEntries(text, hideFromHistory);
  if (!clipboard_.write(ours)) {
    // Taken but unconfirmed (the compositor did not answer in time): the copy
    // goes back. Taken by another client at once: theirs stays.
    if (clipboard_.ownsSelection()) clipboard_.write(snapshot_);
    snapshot_.clear();
    return std::unexpected(Failure::cannotWrite);
  }
  ownedCount_ = clipboard_.changeCount();
  return {};
}

bool ClipboardTransaction::restore() {
  if (!ownedCount_) return false;
  std::int64_t owned = *ownedCount_;
  // Cleared before the outcome is known: a second restore returns false even when this one's write
  // fails, and begin may run again.
  ownedCount_.reset();
  ClipboardContent copy = std::move(snapshot_);
  snapshot_.clear();
  if (clipboard_.changeCount() != owned) return false;
  return clipboard_.write(copy);
}

}  // namespace waylanddesktop
