#include "platform/linux/clipboard/X11Pasteboard.h"

#include "base/folder/ProgramFolder.h"
#include "platform/linux/clipboard/ClipboardClient.h"

namespace linuxdesktop {

using clipboard::ClipboardClient;

X11Pasteboard::X11Pasteboard(X11Connection* x11, GlibMainLoop& loop, std::optional<std::string> keeperPath)
    : client_(x11 != nullptr ? ClipboardClient::open(*x11, loop) : nullptr),
      keeperPath_(keeperPath ? std::move(*keeperPath) : base::companionPath("velimar-clipboard-keeper")) {}

X11Pasteboard::~X11Pasteboard() = default;

bool X11Pasteboard::usable() const { return client_ && client_->alive(); }

std::int64_t X11Pasteboard::changeCount() {
  if (!client_) return 0;
  client_->catchUp();
  return client_->changeCount();
}

bool X11Pasteboard::own(const clipboard::Entries& entries, const std::optional<Keep>& keep) {
  if (!usable()) return false;
  // acquire asked the server who owns CLIPBOARD after claiming it, so the
  // notice of our change is queued by then: the operation counts it.
  ClipboardClient::Operation operation(*client_);
  // What we hold is still ours only until a SelectionClear: learn of one first.
  if (keep) client_->catchUp();
  return client_->owner().acquire(entries, client_->learnt(), keep);
}

bool X11Pasteboard::writeText(std::string_view utf8, bool hideFromHistory) {
  return own(clipboard::textEntries(utf8, hideFromHistory), std::nullopt);
}

// One claim of the selection: no moment in which the recipient could be
// answered from an empty clipboard.
bool X11Pasteboard::putBack(const platform::PasteboardContent& content, const std::optional<Keep>& keep) {
  return own(clipboard::merge(content), keep);
}

platform::PasteFetch X11Pasteboard::fetchBy(base::Pid recipient) {
  if (!usable()) return platform::PasteFetch::unguarded;
  ClipboardClient::Operation operation(*client_);
  client_->catchUp();
  return client_->owner().fetchBy(recipient);
}

}  // namespace linuxdesktop
