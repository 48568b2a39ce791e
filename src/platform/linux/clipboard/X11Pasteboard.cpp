#include "platform/linux/clipboard/X11Pasteboard.h"

#include <algorithm>

#include "platform/linux/base/ProgramFolder.h"
#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/linux/clipboard/Items.h"

namespace linuxdesktop {

using clipboard::ClipboardClient;
using Items = std::vector<std::shared_ptr<const platform::PasteboardItem>>;

X11Pasteboard::X11Pasteboard(X11Connection* x11, GlibMainLoop& loop, std::optional<std::string> keeperPath)
    : client_(x11 != nullptr ? ClipboardClient::open(*x11, loop) : nullptr),
      keeperPath_(keeperPath ? std::move(*keeperPath) : companionPath("velimar-clipboard-keeper")) {}

X11Pasteboard::~X11Pasteboard() = default;

bool X11Pasteboard::usable() const { return client_ && client_->alive(); }

std::int64_t X11Pasteboard::changeCount() {
  if (!client_) return 0;
  client_->catchUp();
  return client_->changeCount();
}

std::optional<Items> X11Pasteboard::pasteboardItems() {
  if (!usable()) return std::nullopt;
  ClipboardClient::Operation operation(*client_);
  double deadline = client_->now() + clipboard::kSnapshotSeconds;
  client_->catchUp();
  std::int64_t count = client_->changeCount();
  if (auto content = client_->owner().content()) {
    if (content->entries.empty()) return Items{};
    return Items{std::make_shared<clipboard::OwnItem>(client_, count, std::move(content))};
  }
  X11Connection& x11 = client_->x11();
  if (XGetSelectionOwner(x11.display(), client_->clipboard()) == None) return Items{};
  std::optional<std::vector<std::string>> targets =
      client_->reader().targets(client_->clipboard(), clipboard::kTargetPatience);
  if (!targets) return std::nullopt;
  std::vector<std::string> types;
  for (std::string& target : *targets) {
    if (!clipboard::isMetaTarget(target) && std::ranges::find(types, target) == types.end()) {
      types.push_back(std::move(target));
    }
  }
  // A new owner: what the last one answered says nothing about it.
  client_->learnt().clear();
  if (types.empty()) return Items{};
  return Items{std::make_shared<clipboard::ForeignItem>(client_, count, std::move(types), deadline)};
}

bool X11Pasteboard::own(const std::vector<platform::PasteboardItemData>& items, bool addToHeld,
                        const std::optional<Keep>& keep) {
  if (!usable()) return false;
  // acquire asked the server who owns CLIPBOARD after claiming it, so the
  // notice of our change is queued by then: the operation counts it.
  ClipboardClient::Operation operation(*client_);
  // What we hold is still ours only until a SelectionClear: learn of one first.
  if (addToHeld || keep) client_->catchUp();
  auto current = client_->owner().content();
  clipboard::Entries held = addToHeld && current ? current->entries : clipboard::Entries{};
  return client_->owner().acquire(clipboard::merge(std::move(held), items), client_->learnt(), keep);
}

void X11Pasteboard::clearContents() { own({}, false); }

bool X11Pasteboard::writeObjects(const std::vector<platform::PasteboardItemData>& items) { return own(items, true); }

// One claim of the selection: no moment in which the recipient could be
// answered from an empty clipboard.
bool X11Pasteboard::putBack(const std::vector<platform::PasteboardItemData>& items, const std::optional<Keep>& keep) {
  return own(items, false, keep);
}

platform::PasteFetch X11Pasteboard::fetchBy(platform::Pid recipient) {
  if (!usable()) return platform::PasteFetch::unguarded;
  ClipboardClient::Operation operation(*client_);
  client_->catchUp();
  return client_->owner().fetchBy(recipient);
}

}  // namespace linuxdesktop
