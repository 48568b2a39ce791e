#pragma once
// Borrowing the general pasteboard for one paste: copy everything, put the
// text there, and later put the copy back, but only while the pasteboard is
// still ours. Once the paste was sent to a process, the copy is put back
// while the text stays for that process until it has fetched it (where the
// pasteboard can tell its readers apart), so that a late paste never
// receives the user's content.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "base/text/Text.h"
#include "platform/Pasteboard.h"

namespace native {

class TemporaryPasteboard {
 public:
  enum class Failure { cannotSnapshot, tooLarge, cannotWrite, alreadyStarted };
  // The pasteboard was not touched, so the text may be delivered another way.
  static bool leavesClipboardForDirectWrite(Failure failure);
  static std::string_view name(Failure failure);

  static constexpr std::int64_t sessionMaxBytes = 64000000;

  TemporaryPasteboard(platform::Pasteboard& board, std::int64_t maxBytes);

  std::expected<void, Failure> begin(const base::Text& text, bool hideFromHistory);
  // True when the copy was put back (or the emptied pasteboard left empty).
  bool restore();

  // The paste was sent to process recipient: from the restore on, the text
  // is kept for it until it has fetched it, for keepSeconds (absent: no limit).
  void sentTo(base::Pid recipient, std::optional<double> keepSeconds);
  // How that paste stands; absent when none was sent.
  std::optional<platform::PasteFetch> fetch() const;

  const platform::PasteboardContent& snapshot() const { return snapshot_; }
  const std::optional<std::int64_t>& ownedCount() const { return ownedCount_; }

 private:
  platform::Pasteboard& board_;
  std::int64_t maxBytes_;
  platform::PasteboardContent snapshot_;
  std::optional<std::int64_t> ownedCount_;
  std::optional<platform::Pasteboard::Keep> recipient_;
};

}  // namespace native
