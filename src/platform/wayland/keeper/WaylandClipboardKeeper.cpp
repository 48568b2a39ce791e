// velimar-wayland-clipboard-keeper: started by the program at its exit with
// the content it served on the Wayland clipboard (shared/clipboard/Keeper.h
// on its standard input), it takes the selection through data control, says
// so with one byte on its standard output, and serves the content until
// another client takes the selection or the compositor goes away.

#include <csignal>
#include <functional>

#include "platform/shared/clipboard/Keeper.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/clipboard/DataControlClipboard.h"
#include "platform/wayland/connection/WaylandConnection.h"

namespace {

// Nothing announces the end of our selection to the loop: it is looked at
// this often.
constexpr double kCheckSeconds = 0.25;

}  // namespace

int main() {
  using namespace waylanddesktop;
  // A reader that closes its pipe before it has everything must not end us.
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<linuxdesktop::clipboard::KeeperContent> content = linuxdesktop::clipboard::handedContent();
  if (!content || content->entries.empty()) return 1;
  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<WaylandConnection> connection = WaylandConnection::connect();
  if (!connection) return 1;
  std::unique_ptr<DataControlClipboard> clipboard = DataControlClipboard::create(*connection);
  if (!clipboard || !clipboard->write(content->entries)) return 1;
  content.reset();
  if (!linuxdesktop::clipboard::sayHolding()) return 1;
  std::function<void()> check = [&] {
    if (!clipboard->ownsSelection() || !connection->alive()) return loop.quit();
    loop.after(kCheckSeconds, check);
  };
  loop.after(kCheckSeconds, check);
  loop.run();
  return 0;
}
