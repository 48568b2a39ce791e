#pragma once
// Borrowing the general pasteboard for one paste: copy everything, put the
// text there, and later put the copy back, but only while the pasteboard is
// still ours.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/Text.h"
#include "platform/Pasteboard.h"

namespace core {

class TemporaryPasteboard {
 public:
  enum class Failure { cannotSnapshot, tooLarge, cannotWrite, alreadyStarted };
  // The pasteboard was not touched, so the text may be delivered another way.
  static bool leavesClipboardForDirectWrite(Failure failure);
  static std::string_view name(Failure failure);

  static constexpr std::int64_t sessionMaxBytes = 64000000;

  // One item of the copy: its types with their bytes, a type at most once.
  using ItemCopy = std::vector<std::pair<std::string, platform::Bytes>>;

  TemporaryPasteboard(platform::Pasteboard& board, std::int64_t maxBytes);

  std::expected<void, Failure> begin(const Text& text, bool hideFromHistory);
  // True when the copy was put back (or the emptied pasteboard left empty).
  bool restore();

  const std::vector<ItemCopy>& snapshot() const { return snapshot_; }
  const std::optional<std::int64_t>& ownedCount() const { return ownedCount_; }

 private:
  platform::Pasteboard& board_;
  std::int64_t maxBytes_;
  std::vector<ItemCopy> snapshot_;
  std::optional<std::int64_t> ownedCount_;
};

}  // namespace core
