#pragma once
// The clipboard keeper: on X11 and on Wayland the clipboard's content lives
// in the client that set it, so when we exit while we hold the user's
// content (and, on X11, no clipboard manager took it), a small detached
// process next to the program (velimar-clipboard-keeper on X11,
// velimar-wayland-clipboard-keeper on Wayland) takes the content over and
// serves it until another client takes the selection, and then exits. What
// is kept for a late paste is handed over with it.
//
// The content travels in an anonymous memory file on the keeper's standard
// input; the keeper says on its standard output, with one byte, that it
// holds the clipboard.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Pid.h"
#include "platform/shared/clipboard/Targets.h"

namespace linuxdesktop::clipboard {

struct KeeperContent {
  Entries entries;
  Shapes shapes;  // how the last foreign owner answered those types
  struct Kept {
    base::Pid pid;
    std::optional<double> secondsLeft;
    Entries entries;
  };
  std::optional<Kept> kept;
};

platform::Bytes encode(const KeeperContent& content);
std::optional<KeeperContent> decode(const platform::Bytes& bytes);

// Starts the keeper program at path with content, detached from us; true
// once it holds the clipboard, within a second.
bool startKeeper(const std::string& path, const KeeperContent& content);

// The keeper's side: the content handed on its standard input, which is
// closed after; absent when it cannot be read.
std::optional<KeeperContent> handedContent();
// Tells the program that the keeper holds the clipboard, and closes its
// standard output; false when the program cannot be told.
bool sayHolding();

}  // namespace linuxdesktop::clipboard
