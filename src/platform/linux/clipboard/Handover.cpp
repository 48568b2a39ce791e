// Handing our content to a clipboard manager at exit (the freedesktop
// clipboard manager convention): we convert CLIPBOARD_MANAGER to
// SAVE_TARGETS with the targets to save, the manager fetches them from us as
// any requestor would, and answers once it has them. Our wait serves its
// requests meanwhile.

#include <X11/Xatom.h>

#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/linux/clipboard/X11Pasteboard.h"

namespace linuxdesktop {

namespace {

// The manager takes its time for large content, as long as it keeps asking.
constexpr clipboard::Patience kHandoverPatience{1.0, 10.0};

}  // namespace

void X11Pasteboard::prepareForExit() {
  if (!usable()) return;
  clipboard::ClipboardClient::Operation operation(*client_);
  client_->catchUp();
  auto content = client_->owner().content();
  X11Connection& x11 = client_->x11();
  Atom manager = x11.atom("CLIPBOARD_MANAGER");
  if (!content || content->targets.empty() || XGetSelectionOwner(x11.display(), manager) == None) return;
  std::vector<unsigned long> targets;
  for (const auto& target : content->targets) targets.push_back(target.name);
  clipboard::PropertyValue wanted{XA_ATOM, 32, clipboard::wordBytes(targets)};
  client_->reader().convert(manager, x11.atom("SAVE_TARGETS"), kHandoverPatience, wanted);
}

}  // namespace linuxdesktop
