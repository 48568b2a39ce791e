#pragma once
// The CLIPBOARD selection as any other client sees it (xclip), and owners
// that offer exact bytes under chosen targets.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Desktop.h"

namespace e2e {

// Every target the owner offers except the meta targets (TARGETS,
// TIMESTAMP, MULTIPLE, SAVE_TARGETS), with the bytes xclip gets for it;
// empty without an owner.
std::map<std::string, std::string> clipboardContents();

// A GTK application (clipboard_owner.py) owning CLIPBOARD with exactly these
// targets and bytes, as property type the target's name and format 8.
std::unique_ptr<ScriptApp> gtkOwnsClipboard(const std::vector<std::pair<std::string, std::string>>& targets);

// xclip owning CLIPBOARD with data under one target; it forks and serves
// until another client takes the selection. False when it did not start.
bool xclipOwnsClipboard(const std::string& target, const std::string& data);

// Nobody owns CLIPBOARD.
void clearClipboard();

// An owner of CLIPBOARD that never answers a request, as a hung
// application would: nobody can read the clipboard while it lives.
class SilentClipboardOwner {
 public:
  SilentClipboardOwner();
  ~SilentClipboardOwner();
  SilentClipboardOwner(const SilentClipboardOwner&) = delete;
  SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;

  // It still owns CLIPBOARD (nobody took it over).
  bool owns();

 private:
  struct Connection;  // its own, whose events nobody reads
  std::unique_ptr<Connection> connection_;
};

}  // namespace e2e
