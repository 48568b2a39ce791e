#pragma once
// The Wayland clipboard as other applications see it, for tests of the whole
// program (which serves its clipboard from a process of its own): wl-paste
// reads it, the GTK window of support/ClipboardWindow.h copies to it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Subprocess.h"
#include "wayland/support/ClipboardWindow.h"

namespace waylandtest {

platform::Bytes bytes(std::string_view text);

// What wl-paste reads of a type; absent when it fails or takes over 10 s.
std::optional<platform::Bytes> pasted(const std::string& type);
std::vector<std::string> pastedTypes();
// Every type as wl-paste reads it, in the order offered.
ClipboardTypes pastedContent();

// The clipboard window holding types once wl-paste sees every one of them
// (answering each request answerSeconds late); null when it did not take
// the clipboard.
std::unique_ptr<testsupport::Subprocess> gtkCopies(const ClipboardTypes& types, double answerSeconds = 0);

}  // namespace waylandtest
