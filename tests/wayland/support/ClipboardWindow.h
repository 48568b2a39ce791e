#pragma once
// Another application that copies, as a Wayland application does: the GTK
// window of tests/wayland/apps/clipboard_window.py, a native Wayland client
// that takes the selection with the keyboard focus.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Pasteboard.h"
#include "support/Subprocess.h"

namespace waylandtest {

using ClipboardTypes = std::vector<std::pair<std::string, platform::Bytes>>;

// The window offering each type with exactly its bytes, each answer
// answerSeconds late; null unless it took the selection. GTK offers the
// types one by one after taking it: wait for them (offersEvery).
std::unique_ptr<testsupport::Subprocess> startClipboardWindow(const ClipboardTypes& types, double answerSeconds = 0);

// Whether every one of types is among the offered ones.
bool offersEvery(const std::vector<std::string>& offered, const ClipboardTypes& types);

}  // namespace waylandtest
