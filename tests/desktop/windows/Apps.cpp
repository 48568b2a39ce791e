/*
 * Runs the two programs as child processes that end with the object owning them. The canvas talks
 * in lines: the constructor reads its ready line, then move and iconify each send one command and
 * read one answer, so commands must not overlap. The browser gives no such sign; a test has to
 * watch for its window.
 */
#include "desktop/windows/Apps.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace windowstest {

namespace {

const std::string canvasScript = (std::filesystem::path(__FILE__).parent_path().parent_path() / "apps/canvas.py").string();

std::filesystem::path freshProfile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velimar-chromium-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern, which is why the string must be
  // mutable.
  return mkdtemp(pattern.data());
}

// Chromium's helpers (zygotes, renderers) outlive the browser by a moment and
// write to the profile until they go.
bool anyProcessUses(const std::string& profile) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    // Entries that are no process have no cmdline; the stream fails to open and the text stays
    // empty.
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), {});
    if (text.find(profile) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

CanvasApp::CanvasApp(int width, int height, const std::vector<std::string>& flags)
    : process_([&] {
        std::vector<std::string> argv{"/usr/bin/python3", canvasScript, std::to_string(width), std::to_string(height)};
        argv.insert(argv.end(), flags.begin(), flags.end());
        return argv;
      }()) {
  auto line = process_.readLine(std::chrono::seconds(15));
  // Without a ready line both ids stay None. Without a second number only twin_ does.
  if (!line || !line->starts_with("ready ")) return;
  std::istringstream ids(line->substr(6));
  ids >> window_ >> twin_;
}

CanvasApp::~CanvasApp() { process_.writeLine("quit"); }

bool CanvasApp::move(int x, int y) {
  process_.writeLine("move " + std::to_string(x) + " " + std::to_string(y));
  return process_.readLine() == "ok";
}

bool CanvasApp::iconify() {
  process_.writeLine("iconify");
  return process_.readLine() == "ok";
}

Chromium::Chromium(const std::string& page)
    : profile_(freshProfile()),
      // Through a shell only to silence its logs; the shell becomes the browser.
      process_({"/bin/sh", "-c",
                "exec /usr/bin/chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check "
                "--disable-background-networking --disable-component-update --disable-sync --password-store=basic "
                "--user-data-dir=" + profile_.string() + " '" + page + "' >/dev/null 2>&1"}) {}

Chromium::~Chromium() {
  process_.signal(SIGTERM);
  process_.wait(std::chrono::seconds(10));
  // The profile is removed only once no command line names it or ten more seconds have passed,
  // since a helper still writing could put files back.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (anyProcessUses(profile_.string()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
}

}  // namespace windowstest
