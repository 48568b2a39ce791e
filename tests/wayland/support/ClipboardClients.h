#pragma once
// The Wayland clipboard as other applications see it, for tests of a whole
// program (which serves its clipboard in its own process): wl-clipboard's
// wl-paste reads it, a GTK window copies several types to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/Subprocess.h"

namespace waylandtest {

using Bytes = std::vector<std::uint8_t>;
using Types = std::vector<std::pair<std::string, Bytes>>;

Bytes bytes(std::string_view text);

// What wl-paste reads of a type; absent when it fails or takes over 10 s.
std::optional<Bytes> pasted(const std::string& type);
std::vector<std::string> pastedTypes();
// Every type as wl-paste reads it, in the order offered.
Types pastedContent();

// tests/wayland/apps/clipboard_window.py holding the clipboard with types
// (it takes the keyboard focus to do so); with stallSeconds it answers every
// request only after that long.
class ClipboardWindow {
 public:
  explicit ClipboardWindow(const Types& types, double stallSeconds = 0);
  bool owns() const { return owns_; }
  pid_t pid() const { return process_->pid(); }

 private:
  std::unique_ptr<testsupport::Subprocess> process_;
  bool owns_ = false;
};

}  // namespace waylandtest
