/*
 * Gives each test a main loop, a connection and a clipboard, and plays the other clients with
 * child processes. A copy notes the change count, starts its process and pumps the loop until the
 * count moves. Reads go through run, which pumps the same loop while wl-paste works, because the
 * selection it asks for may be served from this very process.
 */
#include "wayland/clipboard/ClipboardFixture.h"

#include <csignal>
#include <cstdio>

#include "wayland/support/ClipboardClients.h"
#include "wayland/support/ClipboardWindow.h"
#include "wayland/support/WaylandDesktop.h"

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

// Releases in the reverse order of SetUp, as the clipboard was created on the connection. It also
// runs after a SetUp that stopped halfway, where resetting an empty pointer does nothing.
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
  // Taken before the process starts: a copy made earlier than this would already be in the count,
  // and the wait would run out.
  auto done = changed();
  // With --foreground wl-copy does not fork away, so the process returned is the one holding the
  // selection.
  auto process = std::make_unique<testsupport::Subprocess>(std::vector<std::string>{"/usr/bin/wl-copy", "--foreground", text});
  EXPECT_TRUE(pumpUntil(done)) << "wl-copy did not copy";
  return process;
}

std::unique_ptr<testsupport::Subprocess> ClipboardTest::gtkCopies(const Types& types) {
  auto done = changed();
  auto window = waylandtest::startClipboardWindow(types);
  EXPECT_NE(window, nullptr) << "the GTK window did not take the selection";
  // done() comes first, so wl-paste is run only once the selection has changed.
  EXPECT_TRUE(pumpUntil([&] { return done() && waylandtest::offersEvery(pastedTypes(), types); }))
      << "the GTK window did not copy";
  return window;
}

std::optional<Bytes> ClipboardTest::run(std::vector<std::string> argv) {
  return waylandtest::outputOf(std::move(argv), [this](const std::function<bool()>& done, double seconds) {
    return pumpUntil(done, seconds);
  });
}

std::optional<Bytes> ClipboardTest::paste(const std::string& type) {
  return run({"/usr/bin/wl-paste", "--no-newline", "--type", type});
}

std::vector<std::string> ClipboardTest::pastedTypes() {
  std::vector<std::string> types;
  auto listed = run({"/usr/bin/wl-paste", "--list-types"});
  if (!listed) return types;
  std::string text(listed->begin(), listed->end());
  // Takes newline-ended lines only: "text/html\nimage/png\n" gives the pieces at 0 and 10, then
  // the search from 20 finds nothing.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    types.push_back(text.substr(start, end - start));
  }
  return types;
}

Types ClipboardTest::pastedContent() {
  Types content;
  for (const std::string& type : pastedTypes()) {
    if (type == "SAVE_TARGETS") continue;  // GTK's, which never answers
    // A refused type stays in the list under a marker, so a comparison tells it from one that is
    // empty.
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
