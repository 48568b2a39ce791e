/*
 * Runs a Chromium window on a local test page and clears away its processes and files afterwards.
 * The profile folder ties this together: it is made afresh for the browser, handed over on the
 * command line, and later used to find the processes that still name it. The folder may go only
 * once those have ended or been killed. The free functions build the address of the notes page,
 * with its text and selection, and the title that belongs to a text.
 */
#include "support/ChromiumPage.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

// The live processes whose command line names the profile: the browser, its
// zygotes and their children.
std::vector<pid_t> processesUsing(const std::filesystem::path& profile) {
  std::vector<pid_t> pids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    // Only the entries of /proc that are all digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string pid, command, state;
    stat >> pid >> command >> state;
    if (state == "Z") continue;  // nobody reaps orphans here
    // The arguments are separated by NUL bytes, so the file is read whole instead of by words. If
    // the process has gone meanwhile, the text is empty and does not match.
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (arguments.find(profile.string()) != std::string::npos) pids.push_back(std::stoi(name));
  }
  return pids;
}

}  // namespace

ChromiumPage::ChromiumPage(const std::string& page, const std::vector<std::string>& options)
    : profile_(std::filesystem::temp_directory_path() / ("velimar-ax-chromium-" + std::to_string(getpid()))) {
  // An earlier process with the same id may have left a profile here.
  std::filesystem::remove_all(profile_);
  std::filesystem::create_directories(profile_);
  std::string url = "file://" + (std::filesystem::path(VELIMAR_TEST_APPS) / page).string();
  // Its log goes nowhere: it complains about the system bus and GPU it does
  // not have. As root it runs only without its sandbox.
  std::vector<std::string> argv{"/bin/sh", "-c", "exec /usr/bin/chromium \"$@\" 2>/dev/null", "chromium",
                                "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--password-store=basic", "--force-renderer-accessibility",
                                "--user-data-dir=" + profile_.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back("--app=" + url);
  // The shell replaces itself through exec, so the signal sent at the end does not stop at a shell
  // in between.
  browser_ = std::make_unique<Subprocess>(std::move(argv));
}

ChromiumPage::~ChromiumPage() {
  // Asks first and forces later: up to 10 seconds for the browser itself, up to 10 more for its
  // children, then SIGKILL for those still in the last list.
  browser_->signal(SIGTERM);
  browser_->wait(std::chrono::seconds(10));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<pid_t> left;
  while (!(left = processesUsing(profile_)).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (pid_t pid : left) kill(pid, SIGKILL);
  browser_.reset();
  // With an error code remove_all reports a failure instead of throwing, which in a destructor
  // would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
}

namespace {

std::string percentEncoded(const std::string& text) {
  std::string encoded;
  // Unsigned, because isalnum is undefined for negative values and "%02X" would print more than
  // two digits for them.
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0) {
      encoded.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two digits and the closing NUL. A space becomes %20, and "é",
      // two bytes in UTF-8, becomes %C3%A9.
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

}  // namespace

std::string notesPage(const std::string& value, std::optional<std::pair<int, int>> selection) {
  std::string page = "notes.html?value=" + percentEncoded(value);
  // Without a selection both parameters are left out, rather than sent as zero.
  if (selection) page += "&start=" + std::to_string(selection->first) + "&end=" + std::to_string(selection->second);
  return page;
}

// The JSON form keeps the title on one line and shows where the text ends: a line break in it
// appears as \n between the quotes.
std::string notesTitle(const std::string& value) { return "notes:" + nlohmann::json(value).dump(); }

}  // namespace testsupport
