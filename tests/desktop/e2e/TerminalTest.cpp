// A VTE terminal running a shell, under a GTK menu bar. A terminal's input
// cannot be read back, so the text goes in only through a press of the
// application's Paste menu item that the application accepted, and the reply
// is "pasteDispatched". The search takes only an item whose shortcut is
// Command+V with nothing else: Control+V, or Shift+Control+V where the keys
// go to a terminal, as Linux terminals bind Paste, also with the menu bar
// hidden as several terminals have it. A Paste item with another modifier is
// refused, with nothing typed and the clipboard untouched.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "Clipboard.h"
#include "Desktop.h"

namespace {

using e2e::Json;
using Clock = std::chrono::steady_clock;

class TerminalTest : public e2e::DesktopTest {
 protected:
  void TearDown() override {
    e2e::clearClipboard();
    std::filesystem::remove(output);
  }

  const std::filesystem::path output = "/tmp/velimar-e2e-terminal-" + std::to_string(getpid());
};

std::optional<std::string> waitForFile(const std::filesystem::path& path) {
  auto deadline = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < deadline) {
    std::ifstream file(path);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!content.empty()) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

TEST_F(TerminalTest, TextGoesInOnlyThroughAnAcceptedPasteMenuItem) {
  const std::string command = "echo hello-from-test > " + output.string();
  const struct {
    std::vector<std::string> options;
    bool pasted;
  } cases[] = {
      {{"<Control>v"}, true},
      {{"<Shift><Control>v"}, true},
      {{"<Shift><Control>v", "--hidden-menu-bar"}, true},
      {{"<Alt><Control>v"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::filesystem::remove(output);
    auto owner = e2e::gtkOwnsClipboard({{"UTF8_STRING", "the user's clipboard"}});
    ASSERT_TRUE(owner->ready());
    std::vector<std::string> arguments{"shell_terminal.py"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    e2e::ScriptApp terminal(arguments);
    ASSERT_TRUE(terminal.ready());
    auto native = e2e::startNative();
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;
    EXPECT_EQ(captured["result"]["pid"], terminal.pid());

    Json reply = native.request({{"method", "insert"}, {"text", command}, {"target", captured["result"]["target"]}});
    if (c.pasted) {
      EXPECT_EQ(reply, (Json{{"id", reply["id"]}, {"ok", true}, {"result", {{"verification", "pasteDispatched"}}}}));
      e2e::tapKey("Return");  // the user runs the line
      EXPECT_EQ(waitForFile(output), "hello-from-test\n") << "the terminal shows " << terminal.ask("text");
    } else {
      EXPECT_EQ(e2e::outcomeOf(reply), "unsupportedInput/other") << reply;
      Json shown = Json::parse(terminal.ask("text"), nullptr, false);
      ASSERT_TRUE(shown.is_string());
      EXPECT_EQ(shown.get<std::string>().find("hello-from-test"), std::string::npos) << shown;
    }
    EXPECT_EQ(e2e::clipboardContents(), (std::map<std::string, std::string>{{"UTF8_STRING", "the user's clipboard"}}));
  }
}

TEST_F(TerminalTest, SubmitIsRefusedForATerminal) {
  e2e::ScriptApp terminal({"shell_terminal.py"});
  ASSERT_TRUE(terminal.ready());
  auto native = e2e::startNative();
  Json captured = native.request({{"method", "capture"}});
  ASSERT_EQ(captured["ok"], true) << captured;
  Json reply = native.request(
      {{"method", "insert"}, {"text", "ls"}, {"submit", true}, {"target", captured["result"]["target"]}});
  EXPECT_EQ(e2e::outcomeOf(reply), "unsupportedInput/terminalSubmit") << reply;
}

}  // namespace
