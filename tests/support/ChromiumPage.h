#pragma once
// Chromium showing one page of tests/desktop/apps in an app window, with web
// content exposed to AT-SPI (--force-renderer-accessibility) and a fresh
// profile that goes away with it.

#include <filesystem>
#include <memory>
#include <string>

#include "support/Subprocess.h"

namespace testsupport {

class ChromiumPage {
 public:
  // page: a file of tests/desktop/apps, optionally with a query ("notes.html?value=x").
  explicit ChromiumPage(const std::string& page);
  ~ChromiumPage();
  ChromiumPage(const ChromiumPage&) = delete;
  ChromiumPage& operator=(const ChromiumPage&) = delete;

  // The browser process: it owns the window and is the AT-SPI application.
  pid_t pid() const { return browser_->pid(); }

 private:
  std::filesystem::path profile_;
  std::unique_ptr<Subprocess> browser_;
};

}  // namespace testsupport
