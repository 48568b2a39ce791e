#pragma once
// tests/desktop/apps/notes.html in Chromium (support/ChromiumPage.h) as
// X11 shows it: its value in the title of the active window.

#include <string>

#include "Desktop.h"
#include "support/ChromiumPage.h"

namespace e2e {

// Whether the browser's page holds value (waiting for it a while).
::testing::AssertionResult notesShows(pid_t browser, const std::string& value,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(2));

}  // namespace e2e
