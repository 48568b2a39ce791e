// velimar-clipboard-keeper: started by the program at its exit with the
// content it owned on CLIPBOARD (shared/clipboard/Keeper.h on its standard input),
// it takes the selection, says so with one byte on its standard output, and
// serves the content until another client takes the selection.

#include <cstdlib>

#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/shared/clipboard/Keeper.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

int main() {
  using namespace linuxdesktop;
  std::optional<clipboard::KeeperContent> content = clipboard::handedContent();
  if (!content) return 1;
  GlibMainLoop loop;
  std::unique_ptr<X11Connection> x11 = X11Connection::open();
  if (!x11) return 1;
  std::shared_ptr<clipboard::ClipboardClient> client = clipboard::ClipboardClient::open(*x11, loop);
  if (!client) return 1;
  client->learnt() = content->shapes;
  clipboard::SelectionOwner& owner = client->owner();
  std::optional<platform::Pasteboard::Keep> keep;
  if (content->kept) {
    // What is kept is what we hold first; the user's content replaces it for everybody else.
    if (!owner.acquire(content->kept->entries, client->learnt())) return 1;
    keep = platform::Pasteboard::Keep{content->kept->pid, content->kept->secondsLeft};
  }
  if (!owner.acquire(content->entries, client->learnt(), keep)) return 1;
  if (!clipboard::sayHolding()) return 1;
  // Done once another client owns CLIPBOARD, or the display is gone.
  x11->addHandler([&owner](XEvent&) {
    if (!owner.content()) std::_Exit(0);
  });
  x11->onBroken([] { std::_Exit(0); });
  loop.run();
  return 0;
}
