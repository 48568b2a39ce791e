/*
 * Answers reads of a listed clipboard, either by converting the foreign owner's selection or from
 * our own content in memory. Both items lock the client and compare its change count with the one
 * they were listed at, and yield nothing on a mismatch. Foreign reads also record the type and
 * format of the answer for a later write back.
 */
#include "platform/linux/clipboard/Items.h"

#include <algorithm>

namespace linuxdesktop::clipboard {

std::optional<platform::Bytes> ForeignItem::dataForType(const std::string& type) const {
  auto client = client_.lock();
  if (!client || !client->alive() || std::ranges::find(types_, type) == types_.end()) return std::nullopt;
  // All reads of one snapshot share this deadline, so each conversion gets only the time the
  // earlier ones left.
  double left = deadline_ - client->now();
  if (left <= 0) return std::nullopt;
  // Declared after client, so it is destroyed first: queued events are dispatched on each return
  // below while the client is still held.
  ClipboardClient::Operation operation(*client);
  X11Connection& x11 = client->x11();
  std::optional<PropertyValue> value =
      client->reader().convert(client->clipboard(), x11.atom(type), until(kTargetPatience, left));
  // The owner's answer comes after the notice of any change before it: a
  // count still unchanged means the data is from the owner we listed.
  if (!value || client->changeCount() != count_) return std::nullopt;
  char* name = nullptr;
  // The name is fetched only when the answer's type differs from the target. If the server rejects
  // the atom, name stays null and the target's own name is recorded.
  if (value->type != x11.atom(type)) x11.trapReplyErrors([&] { name = XGetAtomName(x11.display(), value->type); });
  client->learnt()[type] = Shape{name != nullptr ? std::string(name) : type, value->format};
  if (name != nullptr) XFree(name);
  return std::move(value->bytes);
}

std::vector<std::string> OwnItem::types() const {
  std::vector<std::string> types;
  for (const auto& [type, data] : content_->entries) types.push_back(type);
  return types;
}

std::optional<platform::Bytes> OwnItem::dataForType(const std::string& type) const {
  auto client = client_.lock();
  // The count is as of the events handled so far; nothing is asked of the server here.
  if (!client || client->changeCount() != count_) return std::nullopt;
  auto found = std::ranges::find(content_->entries, type, &Entries::value_type::first);
  if (found == content_->entries.end()) return std::nullopt;
  // Returns a copy, as the content stays shared with the owner.
  return *found->second;
}

}  // namespace linuxdesktop::clipboard
