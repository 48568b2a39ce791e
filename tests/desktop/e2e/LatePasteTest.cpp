// Applications that take their paste late: busy or stopped when the paste
// chord reaches them, a Paste menu item that answers late, a terminal whose
// Paste fetches the clipboard after the acknowledgement, a "cancel" while
// the paste is pending. Each gets the dictated text exactly once, never the
// user's clipboard, while every other client reads the user's clipboard
// again as soon as the insertion has answered.

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "Clipboard.h"
#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;
using Contents = std::map<std::string, std::string>;

class LatePasteTest : public e2e::DesktopTest {
 protected:
  // The clipboard belongs to the whole display, so what a test leaves there would be met by the
  // next one.
  void TearDown() override { e2e::clearClipboard(); }
};

// Compared as a whole map, so a format that is missing, added or changed fails the check.
const Contents usersClipboard{{"UTF8_STRING", "the user's secret"}, {"text/plain", "the user's secret"}};

// Gives "" when the detail or its field is absent, which fails the comparison instead of throwing.
// The reply itself must be an object.
std::string latePaste(const Json& reply) { return reply.value("detail", Json::object()).value("latePaste", ""); }

TEST_F(LatePasteTest, AFieldThatPastesLateGetsTheDictatedTextOnce) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    const char* outcome;  // "" when it depends on how long the press kept the application stalled
    bool stopped;         // the application stops itself and is continued after the reply
  } cases[] = {
      {"busy for 3 s on the paste chord", {"--busy-on-paste", "3"}, "insertionFailed/pasteUnconfirmed", false},
      {"stopped (SIGSTOP) on the paste chord", {"--stop-on-paste"}, "insertionFailed/pasteUnconfirmed", true},
      {"a Paste menu item busy for 2.5 s", {"--paste-menu", "2.5"}, "insertionFailed/pasteUnconfirmed", false},
      {"a Paste menu item busy for 0.3 s", {"--paste-menu", "0.3"}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An X11 clipboard is served by its owner on request, so the owner has to live until the
    // case's last check.
    auto owner = e2e::gtkOwnsClipboard({usersClipboard.begin(), usersClipboard.end()});
    ASSERT_TRUE(owner->ready());
    FieldsApp app("entry", "Velimar Fields", {}, c.options);
    ASSERT_TRUE(app.ready());
    auto native = e2e::startNative();
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;

    // Ten seconds outlast the longest stall here, 3 s.
    Json reply = native.request(
        {{"method", "insert"}, {"text", "dictated"}, {"target", captured["result"]["target"]}},
        std::chrono::seconds(10));
    ASSERT_TRUE(reply.is_object()) << "no reply";
    // The 0.3 s menu item may answer in time or not, so for it only the field and the clipboard
    // are judged.
    if (*c.outcome != '\0') {
      EXPECT_EQ(e2e::outcomeOf(reply), c.outcome) << reply;
      EXPECT_EQ(latePaste(reply), "dictatedText") << reply;
    }
    // Read before SIGCONT: the stopped application has not taken its paste yet, and others must
    // already get the user's text.
    EXPECT_EQ(e2e::clipboardContents(), usersClipboard) << "another application pastes the user's clipboard";
    // Until it is continued, the application can neither paste nor answer what its field holds.
    if (c.stopped) kill(app.pid(), SIGCONT);
    EXPECT_EQ(e2e::waitForField(app, "entry", "dictated", std::chrono::seconds(6)), "dictated");
    // Leaves time for a second paste, which would make the field "dictateddictated".
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(app.get("entry"), "dictated") << "pasted once";
    EXPECT_EQ(e2e::clipboardContents(), usersClipboard);
  }
}

// The user's clipboard holds a command line: a terminal that pasted it
// would run it at once.
TEST_F(LatePasteTest, ATerminalThatPastesLateNeverRunsTheUsersClipboard) {
  const std::filesystem::path output = "/tmp/velimar-e2e-late-" + std::to_string(getpid());
  const std::filesystem::path leaked = output.string() + "-leaked";
  for (const char* delay : {"0.4", "2"}) {
    SCOPED_TRACE(delay);
    // Output left by the first delay would satisfy the polling of the second at once.
    std::filesystem::remove(output);
    std::filesystem::remove(leaked);
    // The newline would run the command as soon as it is pasted; the dictated command has none and
    // waits for the Return typed below.
    const Contents users{{"UTF8_STRING", "touch " + leaked.string() + "\n"}};
    auto owner = e2e::gtkOwnsClipboard({users.begin(), users.end()});
    ASSERT_TRUE(owner->ready());
    e2e::ScriptApp terminal({"shell_terminal.py", "--paste-delay", delay});
    ASSERT_TRUE(terminal.ready());
    auto native = e2e::startNative();
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;
    Json reply = native.request({{"method", "insert"},
                                 {"text", "echo hello-from-test > " + output.string()},
                                 {"target", captured["result"]["target"]}});
    EXPECT_EQ(e2e::outcomeOf(reply), "pasteDispatched") << reply;
    EXPECT_EQ(e2e::clipboardContents(), users);

    // Return must come after the delayed paste, or it would enter an empty line: the wait is 900
    // ms for "0.4" and 2500 ms for "2".
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(std::stod(delay) * 1000) + 500));
    e2e::tapKey("Return");
    std::string written;
    // Polls for about 3 s at most; a file that does not exist yet reads as empty, so the loop goes
    // on.
    for (int i = 0; i < 100 && written.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      std::ifstream file(output);
      written.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(written, "hello-from-test\n") << "the terminal shows " << terminal.ask("text");
    EXPECT_FALSE(std::filesystem::exists(leaked)) << "the user's clipboard ran as a command";
    EXPECT_EQ(e2e::clipboardContents(), users);
  }
  std::filesystem::remove(output);
  std::filesystem::remove(leaked);
}

// The application is busy for 1 s from the paste chord, and the cancel is sent about 300 ms after
// the insert, while that paste is outstanding. The insertion answers "released", yet the field
// still receives the dictated text and not the user's.
TEST_F(LatePasteTest, ACancelWhileThePasteIsPendingLeavesTheTargetTheDictatedText) {
  auto owner = e2e::gtkOwnsClipboard({usersClipboard.begin(), usersClipboard.end()});
  ASSERT_TRUE(owner->ready());
  FieldsApp app("entry", "Velimar Fields", {}, {"--busy-on-paste", "1"});
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  Json captured = native.request({{"method", "capture"}});
  ASSERT_EQ(captured["ok"], true) << captured;
  // Sent without waiting for the reply, since request() would return only after the insertion had
  // answered and left nothing to cancel.
  std::string insert =
      native.send({{"method", "insert"}, {"text", "dictated"}, {"target", captured["result"]["target"]}});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(native.request({{"method", "cancel"}})["ok"], true);
  // Checked as soon as the cancel is answered, before the insertion's own reply is fetched by its
  // id.
  EXPECT_EQ(e2e::clipboardContents(), usersClipboard);
  Json reply = native.replyTo(insert, std::chrono::seconds(5));
  EXPECT_EQ(e2e::outcomeOf(reply), "insertionFailed/released") << reply;
  EXPECT_EQ(latePaste(reply), "dictatedText") << reply;
  // The field fills only once the busy second is over, hence the wait.
  EXPECT_EQ(e2e::waitForField(app, "entry", "dictated", std::chrono::seconds(4)), "dictated");
  EXPECT_EQ(e2e::clipboardContents(), usersClipboard);
}

}  // namespace
