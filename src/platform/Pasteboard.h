#pragma once
// The general pasteboard as one paste uses it: a snapshot of everything on
// it, our text in its place, a change count that moves whenever anybody
// writes to it, and the snapshot given back. Types are the desktop's own
// names (X11 targets, MIME types): a snapshot goes back verbatim, and only
// the backend knows what they mean.
//
// A pasteboard that sees who reads it (on X11 the content lives in its owner,
// which answers every request) can also keep what it held for the one process
// a paste was sent to, while it holds something else for everybody else: a
// late paste then still gets the pasted text, never the content put back.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Pid.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// One item: each of its types with its bytes, in the owner's order.
struct PasteboardItemData {
  std::vector<std::pair<std::string, Bytes>> entries;

  void setData(Bytes data, std::string type) { entries.emplace_back(std::move(type), std::move(data)); }
  void setString(std::string_view utf8, std::string type) { setData(Bytes(utf8.begin(), utf8.end()), std::move(type)); }
  friend bool operator==(const PasteboardItemData&, const PasteboardItemData&) = default;
};
// Every item, in the pasteboard's order; none for an empty pasteboard.
using PasteboardContent = std::vector<PasteboardItemData>;

enum class SnapshotFailure {
  unreadable,  // a type gave no data in time, or the pasteboard changed meanwhile
  tooLarge,    // the data of every type of every item together exceed the budget
};

// How a paste sent to one process stands.
enum class PasteFetch {
  fetched,    // a client of that process has had our content
  kept,       // not yet, and our content is kept for it: a late paste still gets it
  unguarded,  // not yet, or not known: a late paste gets whatever the pasteboard holds then
};

class Pasteboard {
 public:
  // A snapshot gives up after this long: a slow or hostile owner costs the
  // session no more.
  static constexpr double snapshotSeconds = 2;

  virtual ~Pasteboard() = default;

  // Current: another client's write is counted once it happened, ours by the
  // time the call that made it returns.
  virtual std::int64_t changeCount() = 0;
  // Everything the pasteboard holds, without touching it: every type of
  // every item, but those that describe the pasteboard rather than hold
  // data; a type at most once an item. Within snapshotSeconds, and within
  // maxBytes for all the data together (exactly maxBytes fits).
  virtual std::expected<PasteboardContent, SnapshotFailure> snapshot(std::int64_t maxBytes) = 0;
  // Our text replaces everything, as plain text under every type that
  // applications ask text for; hidden from history, it carries the markers
  // clipboard history tools honour to skip an entry. False when the text is
  // not on the pasteboard; the change count tells whether the attempt
  // changed it.
  virtual bool writeText(std::string_view utf8, bool hideFromHistory) = 0;
  // Replaces what we wrote last by content (none: an empty pasteboard), in
  // one step; false when the write failed. With keep, what we wrote last
  // stays for one process: until a client of it has had that content, or
  // keep's seconds have passed (absent: no limit), or anybody writes again,
  // that process's requests get it and everybody else's the content.
  // Nothing is kept when the process already had it, or when this
  // pasteboard cannot tell its readers apart.
  struct Keep {
    base::Pid recipient;
    std::optional<double> seconds;
  };
  virtual bool putBack(const PasteboardContent& content, const std::optional<Keep>& keep) = 0;
  // How the paste to recipient stands now: after a putBack that kept our
  // content for it, whether it has had it since; otherwise whether it had
  // what we wrote last.
  virtual PasteFetch fetchBy(base::Pid recipient) = 0;
  // The process is about to exit: what we hold outlives us where the
  // pasteboard's content lives in its owner's process (handed to a clipboard
  // manager, or to a keeper process).
  virtual void prepareForExit() = 0;
};

}  // namespace platform
