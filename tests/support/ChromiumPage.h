#pragma once
// Chromium showing one page of tests/desktop/apps in an app window, with web
// content exposed to AT-SPI (--force-renderer-accessibility) and a fresh
// profile that goes away with it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/Subprocess.h"

namespace testsupport {

class ChromiumPage {
 public:
  // page: a file of tests/desktop/apps, optionally with a query
  // ("notes.html?value=x"); options: more of the browser's switches
  // ("--ozone-platform=wayland").
  explicit ChromiumPage(const std::string& page, const std::vector<std::string>& options = {});
  ~ChromiumPage();
  ChromiumPage(const ChromiumPage&) = delete;
  ChromiumPage& operator=(const ChromiumPage&) = delete;

  // The browser process: it owns the window and is the AT-SPI application.
  pid_t pid() const { return browser_->pid(); }

 private:
  std::filesystem::path profile_;
  std::unique_ptr<Subprocess> browser_;
};

// tests/desktop/apps/notes.html: a textarea that reports its own value in
// the window title, so a test reads what the page holds without going
// through accessibility. The page holding value, with the selection
// [start, end) in UTF-16 code units, or the caret at the end; and the title
// it shows while it holds value.
std::string notesPage(const std::string& value, std::optional<std::pair<int, int>> selection = std::nullopt);
std::string notesTitle(const std::string& value);

}  // namespace testsupport
