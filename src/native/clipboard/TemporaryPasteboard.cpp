#include "native/clipboard/TemporaryPasteboard.h"

#include <utility>

namespace native {

using base::Text;

bool TemporaryPasteboard::leavesClipboardForDirectWrite(Failure failure) {
  return failure == Failure::cannotSnapshot || failure == Failure::tooLarge;
}

std::string_view TemporaryPasteboard::name(Failure failure) {
  switch (failure) {
    case Failure::cannotSnapshot: return "cannotSnapshot";
    case Failure::tooLarge: return "tooLarge";
    case Failure::cannotWrite: return "cannotWrite";
    case Failure::alreadyStarted: return "alreadyStarted";
  }
  std::unreachable();
}

TemporaryPasteboard::TemporaryPasteboard(platform::Pasteboard& board, std::int64_t maxBytes)
    : board_(board), maxBytes_(maxBytes) {}

std::expected<void, TemporaryPasteboard::Failure> TemporaryPasteboard::begin(const Text& text, bool hideFromHistory) {
  if (ownedCount_) return std::unexpected(Failure::alreadyStarted);
  const std::int64_t before = board_.changeCount();
  // A board that cannot be read may still hold the user's content: taking it
  // for an empty one would clear that content at the restore.
  auto copy = board_.snapshot(maxBytes_);
  if (!copy) {
    return std::unexpected(copy.error() == platform::SnapshotFailure::tooLarge ? Failure::tooLarge
                                                                              : Failure::cannotSnapshot);
  }
  // Data read while somebody else was writing may mix two contents.
  if (board_.changeCount() != before) return std::unexpected(Failure::cannotSnapshot);
  snapshot_ = std::move(*copy);
  recipient_.reset();

  const bool written = board_.writeText(base::toUtf8(text), hideFromHistory);
  const std::int64_t after = board_.changeCount();
  if (!written) {
    // A write that failed after emptying the board still puts the copy back.
    if (after != before) {
      ownedCount_ = after;
      restore();
    }
    snapshot_.clear();
    return std::unexpected(Failure::cannotWrite);
  }
  ownedCount_ = after;
  return {};
}

bool TemporaryPasteboard::restore() {
  if (!ownedCount_) return false;
  const std::int64_t owned = *std::exchange(ownedCount_, std::nullopt);
  const platform::PasteboardContent copy = std::exchange(snapshot_, {});
  // Somebody else wrote since we did: their content wins.
  if (board_.changeCount() != owned) return false;
  return board_.putBack(copy, recipient_);
}

void TemporaryPasteboard::sentTo(base::Pid recipient, std::optional<double> keepSeconds) {
  recipient_ = platform::Pasteboard::Keep{recipient, keepSeconds};
}

std::optional<platform::PasteFetch> TemporaryPasteboard::fetch() const {
  if (!recipient_) return std::nullopt;
  return board_.fetchBy(recipient_->recipient);
}

}  // namespace native
