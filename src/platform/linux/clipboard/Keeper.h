#pragma once
// The clipboard keeper: on X11 the clipboard's content lives in its owner,
// so when we exit while we own the user's content and no clipboard manager
// took it, a small detached process (velimar-clipboard-keeper, next to the
// program) takes the content over and serves it until another client takes
// the selection, and then exits. What is kept for a late paste is handed
// over with it.
//
// The content travels in an anonymous memory file on the keeper's standard
// input; the keeper says on its standard output, with one byte, that it owns
// CLIPBOARD.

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
// once it owns CLIPBOARD, within a second.
bool startKeeper(const std::string& path, const KeeperContent& content);

}  // namespace linuxdesktop::clipboard
