// Our content outlives us. A clipboard manager that runs is handed it (the
// freedesktop clipboard manager convention): we convert CLIPBOARD_MANAGER to
// SAVE_TARGETS with the targets to save, the manager fetches them from us as
// any requestor would, takes CLIPBOARD, and answers; our wait serves its
// requests meanwhile. When no manager took it, the keeper does.

#include <X11/Xatom.h>

#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/shared/clipboard/Keeper.h"

namespace linuxdesktop {

namespace {

// A manager takes its time for large content (64 MB in about half a
// second), as long as it keeps asking.
constexpr clipboard::Patience kHandoverPatience{1.0, 3.0};

}  // namespace

void X11Pasteboard::prepareForExit() {
  if (!usable()) return;
  clipboard::ClipboardClient::Operation operation(*client_);
  client_->catchUp();
  auto content = client_->owner().content();
  if (!content || content->targets.empty()) return;
  X11Connection& x11 = client_->x11();
  Atom manager = x11.atom("CLIPBOARD_MANAGER");
  if (XGetSelectionOwner(x11.display(), manager) != None) {
    std::vector<unsigned long> targets;
    for (const auto& target : content->targets) targets.push_back(target.name);
    clipboard::PropertyValue wanted{XA_ATOM, 32, clipboard::wordBytes(targets)};
    client_->reader().convert(manager, x11.atom("SAVE_TARGETS"), kHandoverPatience, wanted);
    client_->catchUp();
    if (!client_->owner().content()) return;
  }
  clipboard::KeeperContent handed{content->entries, client_->learnt(), std::nullopt};
  if (auto keeping = client_->owner().keepingNow()) {
    handed.kept = clipboard::KeeperContent::Kept{keeping->pid, keeping->secondsLeft, keeping->content->entries};
  }
  clipboard::startKeeper(keeperPath_, handed);
}

}  // namespace linuxdesktop
