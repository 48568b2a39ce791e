/*
 * Holds the simulated pasteboard and serves both the program and the applications that paste from
 * it. The program's own content comes in by clearContents() and writeObjects(), another
 * application's by externalWrite(); clearing and external writes move the change count, by which
 * older item views go stale. After a paste, putBack() can restore earlier items while one
 * recipient is still served the pasted ones. Reads by pid pass through dataFor(), which chooses
 * between the two and records who fetched.
 */
#include "platform/sim/SimPasteboard.h"

#include <algorithm>

namespace sim {

// A read handle on one item as it was; once the board changes it yields no data.
class SimPasteboard::ItemView final : public platform::PasteboardItem {
 public:
  // The item is taken over with the change count and a deadline, counted from the making of the
  // view. Without a clock there is no deadline. The view refers to the board, which must outlive
  // it.
  ItemView(SimPasteboard& board, Item item)
      : board_(board),
        item_(std::move(item)),
        count_(board.changeCount_),
        deadline_(board.clock_ != nullptr ? std::optional(board.clock_->now() + snapshotSeconds) : std::nullopt) {}

  // Answered from the view's own item, so the types can still be listed after the board has
  // changed, when the data no longer can.
  std::vector<std::string> types() const override {
    std::vector<std::string> types;
    for (const auto& [type, data] : item_.entries) types.push_back(type);
    return types;
  }
  std::optional<platform::Bytes> dataForType(const std::string& type) const override {
    // Runs before the checks, so a write made by this hook already makes the read yield nothing.
    if (board_.beforeRead) board_.beforeRead();
    if (!answered()) return std::nullopt;
    // Checked after the wait, so that a change during the pause counts too.
    if (board_.changeCount_ != count_ || board_.missingData.contains(type)) return std::nullopt;
    std::optional<platform::Bytes> found;
    for (const auto& [name, data] : item_.entries) {
      if (name == type) found = data;
    }
    return found;
  }

 private:
  // Waits for a slow owner's answer until the deadline; false when it did not come.
  bool answered() const {
    if (board_.answerSeconds_ <= 0 || !deadline_) return true;
    platform::MainLoop& clock = *board_.clock_;
    double left = *deadline_ - clock.now();
    if (left <= 0) return false;
    // Pauses for the answer or for the time left, whichever is shorter. With 5 seconds left, an
    // answer taking 2 arrives after 2; with 1 left, the pause ends after 1 and the read fails. An
    // answer due exactly at the deadline is too late.
    clock.pause(std::min(left, board_.answerSeconds_));
    return board_.answerSeconds_ < left;
  }

  SimPasteboard& board_;
  Item item_;
  std::int64_t count_;
  std::optional<double> deadline_;
};

std::optional<std::vector<std::shared_ptr<const platform::PasteboardItem>>> SimPasteboard::pasteboardItems() {
  // Unreadable is told apart from empty, which gives an empty list.
  if (unreadable) return std::nullopt;
  std::vector<std::shared_ptr<const platform::PasteboardItem>> views;
  for (const Item& item : items_) views.push_back(std::make_shared<ItemView>(*this, item));
  return views;
}

// Any write ends what was kept.
void SimPasteboard::wrote() {
  // A keep that was already fetched stays so, and fetchBy() can go on reporting it.
  if (kept_ && !kept_->fetched) kept_->overwritten = true;
}

void SimPasteboard::clearContents() {
  items_.clear();
  // The program's own content answers at once, whatever the owner before it needed.
  answerSeconds_ = 0;
  ++changeCount_;
  ours_ = true;
  fetchedBy_.clear();
  wrote();
}

bool SimPasteboard::writeObjects(const std::vector<Item>& items) {
  if (writesFail) return false;
  // Counts down one failure per call, leaving the items as they were.
  if (nextWritesFail > 0) {
    --nextWritesFail;
    return false;
  }
  // Adds to what is there and leaves the change count alone; to replace the content, call
  // clearContents() first.
  items_.insert(items_.end(), items.begin(), items.end());
  ++writeCount;
  wrote();
  return true;
}

void SimPasteboard::externalWrite(std::vector<Item> items, double answerSeconds) {
  items_ = std::move(items);
  answerSeconds_ = answerSeconds;
  ++changeCount_;
  // From here on reads are not recorded in fetchedBy_, which covers just the program's own
  // content.
  ours_ = false;
  fetchedBy_.clear();
  wrote();
}

bool SimPasteboard::putBack(const std::vector<Item>& items, const std::optional<Keep>& keep) {
  std::optional<Kept> kept;
  if (keep && tellsReadersApart && ours_) {
    // Copied before the clearing below, which empties items_ and fetchedBy_.
    kept = Kept{keep->recipient, items_, std::nullopt};
    // A recipient that has already fetched needs no keep and gets the restored items.
    kept->fetched = fetchedBy_.contains(keep->recipient);
    if (keep->seconds && clock_ != nullptr) kept->until = clock_->now() + *keep->seconds;
  }
  clearContents();
  // Nothing to restore counts as written and leaves the board cleared.
  bool written = items.empty() || writeObjects(items);
  // Set last, since clearing and writing both call wrote(), which would mark the new keep as
  // overwritten. Without a new keep this drops the old one.
  kept_ = std::move(kept);
  return written;
}

bool SimPasteboard::keeps(platform::Pid reader) {
  // The end is exclusive: a keep of 2 seconds made at 10 no longer holds at 12. Without an end or
  // a clock it has no time limit.
  return kept_ && kept_->pid == reader && !kept_->fetched && !kept_->overwritten &&
         !(kept_->until && clock_ != nullptr && clock_->now() >= *kept_->until);
}

platform::PasteFetch SimPasteboard::fetchBy(platform::Pid recipient) {
  if (kept_ && kept_->pid == recipient) {
    if (kept_->fetched) return platform::PasteFetch::fetched;
    // Not fetched, and either still held or ended by time or by another write.
    return keeps(recipient) ? platform::PasteFetch::kept : platform::PasteFetch::unguarded;
  }
  // With no keep for this recipient, what counts is whether it read the content now on the board.
  return ours_ && fetchedBy_.contains(recipient) ? platform::PasteFetch::fetched : platform::PasteFetch::unguarded;
}

void SimPasteboard::externalWriteString(std::string_view utf8) {
  Item item;
  item.setString(utf8, std::string(platform::kPasteboardTypeString));
  externalWrite({item});
}

namespace {

// The data of the first item with type, as a paste takes it.
std::optional<platform::Bytes> dataOf(const std::vector<platform::PasteboardItemData>& items, const std::string& type) {
  for (const auto& item : items) {
    for (const auto& [name, data] : item.entries) {
      if (name == type) return data;
    }
  }
  return std::nullopt;
}

std::vector<std::string> typesOf(const std::vector<platform::PasteboardItemData>& items) {
  std::vector<std::string> types;
  for (const auto& item : items) {
    for (const auto& [type, data] : item.entries) {
      // Lists a type once, at its first place, even if several items have it.
      if (std::ranges::find(types, type) == types.end()) types.push_back(type);
    }
  }
  return types;
}

std::optional<std::string> text(const std::optional<platform::Bytes>& data) {
  // No data stays absent, while empty data becomes an empty string.
  if (!data) return std::nullopt;
  return std::string(data->begin(), data->end());
}

}  // namespace

std::optional<platform::Bytes> SimPasteboard::dataFor(platform::Pid reader, const std::string& type) {
  if (keeps(reader)) {
    std::optional<platform::Bytes> data = dataOf(kept_->items, type);
    // The first successful read ends the keep, and the reader's next one gets the board's current
    // items. A type the kept items lack yields nothing, without falling back to the board or using
    // up the keep.
    if (data) kept_->fetched = true;
    return data;
  }
  std::optional<platform::Bytes> data = dataOf(items_, type);
  if (data && ours_) fetchedBy_.insert(reader);
  return data;
}

std::optional<std::string> SimPasteboard::string() const {
  // Bypasses dataFor(), so looking at the text counts as nobody's fetch.
  return text(dataOf(items_, std::string(platform::kPasteboardTypeString)));
}

std::optional<std::string> SimPasteboard::stringFor(platform::Pid reader) {
  return text(dataFor(reader, std::string(platform::kPasteboardTypeString)));
}

std::vector<std::string> SimPasteboard::typesFor(platform::Pid reader) {
  // Listing the types does not use up the keep.
  return typesOf(keeps(reader) ? kept_->items : items_);
}

}  // namespace sim
