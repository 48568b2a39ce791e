/*
 * Runs other programs and collects what they print, to see the clipboard from outside. The
 * wl-paste reads all go through outputOf; pastedContent first lists the types, then reads them one
 * by one. gtkCopies starts the window and polls that list until it holds each type.
 */
#include "wayland/support/ClipboardClients.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "wayland/support/WaylandDesktop.h"

extern char** environ;

namespace waylandtest {

// argv is a copy, so execve's pointers can point into its strings. Its first entry must be a path,
// as execve searches no PATH.
std::optional<platform::Bytes> outputOf(std::vector<std::string> argv, const WaitUntil& waitUntil) {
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
  // While this process held a write end, read would never report the end of the output.
  close(out[1]);
  // Reads must not block, so that waitUntil can serve its loop between them.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  platform::Bytes got;
  bool ended = false;
  waitUntil(
      [&] {
        std::uint8_t buffer[65536];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) got.insert(got.end(), buffer, buffer + n);
        // 0 means the writers have closed; -1, nothing to read yet.
        ended = n == 0;
        return ended;
      },
      10);
  close(out[0]);
  // Killed first, or waitpid could block on a program that hangs.
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return got;
}

platform::Bytes bytes(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }

std::optional<platform::Bytes> pasted(const std::string& type) {
  return outputOf({"/usr/bin/wl-paste", "--no-newline", "--type", type});
}

std::vector<std::string> pastedTypes() {
  std::vector<std::string> types;
  auto listed = outputOf({"/usr/bin/wl-paste", "--list-types"});
  if (!listed) return types;
  std::string text(listed->begin(), listed->end());
  // "a\nb\n" gives a and b.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    types.push_back(text.substr(start, end - start));
  }
  return types;
}

ClipboardTypes pastedContent() {
  ClipboardTypes content;
  for (const std::string& type : pastedTypes()) {
    if (auto data = pasted(type)) content.emplace_back(type, std::move(*data));
  }
  return content;
}

std::unique_ptr<testsupport::Subprocess> gtkCopies(const ClipboardTypes& types, double answerSeconds) {
  auto window = startClipboardWindow(types, answerSeconds);
  // Listing the types asks nothing of a late answerer.
  if (!window || !eventually([&] { return offersEvery(pastedTypes(), types); })) return nullptr;
  return window;
}

}  // namespace waylandtest
