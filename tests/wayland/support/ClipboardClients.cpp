#include "wayland/support/ClipboardClients.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>

#include <glib.h>
#include <gtest/gtest.h>

#include "wayland/support/WaylandDesktop.h"

extern char** environ;

namespace waylandtest {

namespace {

// The program's standard output once it exited 0 within ten seconds.
std::optional<Bytes> outputOf(std::vector<std::string> argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<char*> args;
  for (auto& argument : argv) args.push_back(argument.data());
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execve(args[0], args.data(), environ);
    _exit(127);
  }
  close(out[1]);
  Bytes got;
  bool ended = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{out[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    std::uint8_t buffer[65536];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) got.insert(got.end(), buffer, buffer + n);
    ended = n == 0;
  }
  close(out[0]);
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return got;
}

}  // namespace

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::optional<Bytes> pasted(const std::string& type) {
  return outputOf({"/usr/bin/wl-paste", "--no-newline", "--type", type});
}

std::vector<std::string> pastedTypes() {
  std::vector<std::string> types;
  auto listed = outputOf({"/usr/bin/wl-paste", "--list-types"});
  if (!listed) return types;
  std::string text(listed->begin(), listed->end());
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    types.push_back(text.substr(start, end - start));
  }
  return types;
}

Types pastedContent() {
  Types content;
  for (const std::string& type : pastedTypes()) {
    if (auto data = pasted(type)) content.emplace_back(type, std::move(*data));
  }
  return content;
}

ClipboardWindow::ClipboardWindow(const Types& types, double stallSeconds) {
  std::string json = "{";
  for (const auto& [type, data] : types) {
    gchar* encoded = g_base64_encode(data.data(), data.size());
    json += (json.size() > 1 ? ",\"" : "\"") + type + "\":\"" + encoded + "\"";
    g_free(encoded);
  }
  json += "}";
  std::string file = testing::TempDir() + "clipboard-window-" + std::to_string(getpid()) + ".json";
  std::ofstream(file) << json;
  std::vector<std::string> argv{VELIMAR_WAYLAND_TEST_APPS "/clipboard_window.py", file};
  if (stallSeconds > 0) {
    argv.push_back("--stall");
    argv.push_back(std::to_string(stallSeconds));
  }
  process_ = std::make_unique<testsupport::Subprocess>(argv, std::vector<std::string>{"GDK_BACKEND=wayland"});
  if (process_->readLine(std::chrono::seconds(10)) != "ready") return;
  // GTK takes the selection first and offers its types as it adds them; a
  // stalled owner is not asked, as listing types asks nothing of it.
  owns_ = eventually([&] {
    std::vector<std::string> offered = pastedTypes();
    return std::ranges::all_of(types, [&](const auto& type) {
      return std::ranges::find(offered, type.first) != offered.end();
    });
  });
}

}  // namespace waylandtest
