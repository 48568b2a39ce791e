#pragma once
// tests/desktop/apps/notes.html in Chromium: a textarea that reports its
// own value in the window title, so a test reads what the page holds
// without going through accessibility.

#include <optional>
#include <string>
#include <utility>

#include "Desktop.h"

namespace e2e {

// The page holding value, with the selection [start, end) in UTF-16 code
// units, or the caret at the end.
std::string notesPage(const std::string& value, std::optional<std::pair<int, int>> selection = std::nullopt);

// Whether the browser's page holds value (waiting for it a while).
::testing::AssertionResult notesShows(pid_t browser, const std::string& value,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(2));

}  // namespace e2e
