#pragma once
// The Wayland clipboard as other applications see it, for tests of the whole
// program (which serves its clipboard from a process of its own): wl-paste
// reads it, the GTK window of support/ClipboardWindow.h copies to it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Subprocess.h"
#include "wayland/support/ClipboardWindow.h"
#include "wayland/support/WaylandDesktop.h"

namespace waylandtest {

platform::Bytes bytes(std::string_view text);

// What a program wrote on its standard output, once it exited 0; absent when
// it failed or took over ten seconds. waitUntil waits for it, serving
// meanwhile whatever must be served (a test's own clipboard on its main loop).
using WaitUntil = std::function<bool(const std::function<bool()>& done, double seconds)>;
std::optional<platform::Bytes> outputOf(std::vector<std::string> argv, const WaitUntil& waitUntil = eventually);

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
