// A snapshot of the clipboard: what we own, from memory; another client's
// selection, its targets as types (the meta targets skipped), each converted
// in turn, all of it within one deadline and the byte budget.

#include <algorithm>

#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/linux/clipboard/X11Pasteboard.h"

namespace linuxdesktop {

namespace {

using platform::SnapshotFailure;
using Snapshot = std::expected<platform::PasteboardContent, SnapshotFailure>;

Snapshot ownSnapshot(const clipboard::Content& content, std::int64_t maxBytes) {
  if (content.entries.empty()) return platform::PasteboardContent{};
  platform::PasteboardItemData item;
  std::int64_t total = 0;
  for (const auto& [type, data] : content.entries) {
    total += static_cast<std::int64_t>(data->size());
    if (total > maxBytes) return std::unexpected(SnapshotFailure::tooLarge);
    item.setData(*data, type);
  }
  return platform::PasteboardContent{std::move(item)};
}

}  // namespace

Snapshot X11Pasteboard::snapshot(std::int64_t maxBytes) {
  if (!usable()) return std::unexpected(SnapshotFailure::unreadable);
  clipboard::ClipboardClient::Operation operation(*client_);
  const double deadline = client_->now() + clipboard::kSnapshotSeconds;
  client_->catchUp();
  const std::int64_t count = client_->changeCount();
  if (auto content = client_->owner().content()) return ownSnapshot(*content, maxBytes);
  X11Connection& x11 = client_->x11();
  if (XGetSelectionOwner(x11.display(), client_->clipboard()) == None) return platform::PasteboardContent{};
  std::optional<std::vector<std::string>> targets =
      client_->reader().targets(client_->clipboard(), clipboard::kTargetPatience);
  if (!targets) return std::unexpected(SnapshotFailure::unreadable);
  std::vector<std::string> types;
  for (std::string& target : *targets) {
    if (!clipboard::isMetaTarget(target) && std::ranges::find(types, target) == types.end()) {
      types.push_back(std::move(target));
    }
  }
  // A new owner: what the last one answered says nothing about it.
  client_->learnt().clear();
  if (types.empty()) return platform::PasteboardContent{};
  platform::PasteboardItemData item;
  std::int64_t total = 0;
  for (const std::string& type : types) {
    double left = deadline - client_->now();
    if (left <= 0) return std::unexpected(SnapshotFailure::unreadable);
    std::optional<clipboard::PropertyValue> value =
        client_->reader().convert(client_->clipboard(), x11.atom(type), clipboard::until(clipboard::kTargetPatience, left));
    // The owner's answer comes after the notice of any change before it: a
    // count still unchanged means the data is from the owner we listed.
    if (!value || client_->changeCount() != count) return std::unexpected(SnapshotFailure::unreadable);
    char* name = nullptr;
    if (value->type != x11.atom(type)) x11.trapReplyErrors([&] { name = XGetAtomName(x11.display(), value->type); });
    client_->learnt()[type] = clipboard::Shape{name != nullptr ? std::string(name) : type, value->format};
    if (name != nullptr) XFree(name);
    total += static_cast<std::int64_t>(value->bytes.size());
    if (total > maxBytes) return std::unexpected(SnapshotFailure::tooLarge);
    item.setData(std::move(value->bytes), type);
  }
  return platform::PasteboardContent{std::move(item)};
}

}  // namespace linuxdesktop
