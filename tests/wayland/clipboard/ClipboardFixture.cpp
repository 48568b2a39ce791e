#include "wayland/clipboard/ClipboardFixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "wayland/support/ClipboardWindow.h"
#include "wayland/support/WaylandDesktop.h"

extern char** environ;

namespace clipboardtest {

void ClipboardTest::SetUp() {
  waylandtest::requireWaylandDesktop();
  std::signal(SIGPIPE, SIG_IGN);  // as the program does: a reader that goes away must not end us
  loop_ = std::make_unique<linuxdesktop::GlibMainLoop>();
  connection_ = waylanddesktop::WaylandConnection::connect();
  ASSERT_NE(connection_, nullptr);
  clipboard_ = waylanddesktop::DataControlClipboard::create(*connection_);
  ASSERT_NE(clipboard_, nullptr);
}

void ClipboardTest::TearDown() {
  clipboard_.reset();
  connection_.reset();
  loop_.reset();
}

std::function<bool()> ClipboardTest::changed() {
  std::int64_t before = clipboard_->changeCount();
  return [this, before] { return clipboard_->changeCount() != before; };
}

std::unique_ptr<testsupport::Subprocess> ClipboardTest::wlCopy(const std::string& text) {
  auto done = changed();
  auto process = std::make_unique<testsupport::Subprocess>(std::vector<std::string>{"/usr/bin/wl-copy", "--foreground", text});
  EXPECT_TRUE(pumpUntil(done)) << "wl-copy did not copy";
  return process;
}

std::unique_ptr<testsupport::Subprocess> ClipboardTest::gtkCopies(const Types& types) {
  auto done = changed();
  auto window = waylandtest::startClipboardWindow(types);
  EXPECT_NE(window, nullptr) << "the GTK window did not take the selection";
  EXPECT_TRUE(pumpUntil([&] { return done() && waylandtest::offersEvery(pastedTypes(), types); }))
      << "the GTK window did not copy";
  return window;
}

std::optional<Bytes> ClipboardTest::run(std::vector<std::string> argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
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
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  Bytes got;
  bool ended = false;
  pumpUntil([&] {
    std::uint8_t buffer[65536];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) got.insert(got.end(), buffer, buffer + n);
    ended = n == 0;
    return ended;
  }, 10);
  close(out[0]);
  int status = 0;
  if (!ended) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return got;
}

std::optional<Bytes> ClipboardTest::paste(const std::string& type) {
  return run({"/usr/bin/wl-paste", "--no-newline", "--type", type});
}

std::vector<std::string> ClipboardTest::pastedTypes() {
  std::vector<std::string> types;
  auto listed = run({"/usr/bin/wl-paste", "--list-types"});
  if (!listed) return types;
  std::string text(listed->begin(), listed->end());
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    types.push_back(text.substr(start, end - start));
  }
  return types;
}

Types ClipboardTest::pastedContent() {
  Types content;
  for (const std::string& type : pastedTypes()) {
    if (type == "SAVE_TARGETS") continue;  // GTK's, which never answers
    content.emplace_back(type, paste(type).value_or(bytes("(refused)")));
  }
  return content;
}

Types ClipboardTest::contentOf(const waylanddesktop::ClipboardContent& content) {
  Types types;
  for (const auto& [type, data] : content) types.emplace_back(type, *data);
  return types;
}

}  // namespace clipboardtest
