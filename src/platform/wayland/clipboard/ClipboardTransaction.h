#pragma once
// Borrowing the clipboard for one paste: a copy of everything on it, our
// text in its place (marked for clipboard history tools when asked), and
// the copy put back later only if nobody wrote to the clipboard since we did.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "platform/wayland/clipboard/DataControlClipboard.h"

namespace waylanddesktop {

class ClipboardTransaction {
 public:
  // cannotSnapshot and tooLarge leave the clipboard untouched.
  enum class Failure { cannotSnapshot, tooLarge, cannotWrite, alreadyStarted };

  explicit ClipboardTransaction(DataControlClipboard& clipboard, SnapshotLimits limits = {})
      : clipboard_(clipboard), limits_(limits) {}

  std::expected<void, Failure> begin(std::string_view text, bool hideFromHistory);
  // True when the copy went back (or the clipboard was emptied, as it was
  // empty before); false when there was nothing to give back or another
  // client wrote to the clipboard since.
  bool restore();
  bool owning() const { return ownedCount_.has_value(); }

 private:
  DataControlClipboard& clipboard_;
  SnapshotLimits limits_;
  ClipboardContent snapshot_;
  std::optional<std::int64_t> ownedCount_;
};

}  // namespace waylanddesktop
