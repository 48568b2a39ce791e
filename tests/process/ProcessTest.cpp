// The real binary through pipes: framing, the line limit, line ends, invalid
// input, and an orderly exit with status 0 on end of input and on SIGTERM.

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Subprocess.h"

namespace {

using Json = nlohmann::json;
using testsupport::Subprocess;

// Counts the bytes of a line without its line end, be it "\n" or "\r\n".
constexpr std::size_t limit = 650000;

// The program on the simulated desktop: no display is needed for the protocol.
Subprocess start(std::vector<std::string> args = {}) {
  std::vector<std::string> argv{VELIMAR_NATIVE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return Subprocess(argv, {"VELIMAR_DESKTOP=sim"});
}

std::string cancel(const std::string& id) { return R"({"id":")" + id + R"(","method":"cancel"})"; }
// Replies are compared as text, so the order of the keys matters here: "id", "ok", "result".
std::string answered(const std::string& id) { return R"({"id":")" + id + R"(","ok":true,"result":{}})"; }
const std::string invalidLine = R"({"error":"invalidCommand","event":"error"})";

// A cancel command padded with an unknown key to exactly `bytes` bytes.
std::string paddedCancel(const std::string& id, std::size_t bytes) {
  // The two bytes taken off below are the closing quote and brace. For the id "fits" the head has
  // 38 bytes, so 649960 of padding make 650000. bytes must be at least the head plus two, or the
  // unsigned subtraction wraps round.
  std::string head = R"({"id":")" + id + R"(","method":"cancel","pad":")";
  return head + std::string(bytes - head.size() - 2, 'p') + "\"}";
}

TEST(Process, AnswersEachLineOfOneWriteInOrder) {
  Subprocess p = start();
  // Four cases in one write: a plain line end, a "\r\n", a method in the wrong case, whose error
  // still carries the id, and a last line that only the end of input completes.
  p.write(cancel("1") + "\n" + cancel("2") + "\r\n" + R"({"id":"3","method":"Cancel"})" + "\n" + cancel("4"));
  p.closeInput();
  auto lines = p.readAll();
  EXPECT_EQ(lines, (std::vector<std::string>{answered("1"), answered("2"),
                                             R"({"error":"invalidCommand","id":"3","ok":false})", answered("4")}));
  EXPECT_EQ(p.wait(), 0);
}

TEST(Process, TheLineLimitIsExactly650000Bytes) {
  Subprocess p = start();
  p.writeLine(paddedCancel("fits", limit));
  // One byte too many costs the line its id: the reply is the general event, and the next line is
  // read as usual.
  p.writeLine(paddedCancel("over", limit + 1));
  p.write(paddedCancel("crlf", limit) + "\r\n");
  p.closeInput();
  EXPECT_EQ(p.readAll(), (std::vector<std::string>{answered("fits"), invalidLine, answered("crlf")}));
  EXPECT_EQ(p.wait(), 0);
}

TEST(Process, LinesThatAreNotCommandsGetTheEventWithoutAnId) {
  Subprocess p = start();
  // A blank line is answered too. An id that is a number, or an id without a method, is not enough
  // to be answered by id.
  for (const char* line : {"", "  ", "nonsense", R"({"id":7,"method":"cancel"})", R"({"id":"x"})", "[1,2]"}) {
    p.writeLine(line);
  }
  p.writeLine(cancel("after"));
  p.closeInput();
  auto lines = p.readAll();
  // Fatal, because the checks below index into the lines.
  ASSERT_EQ(lines.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[i], invalidLine);
  EXPECT_EQ(lines[6], answered("after"));
}

TEST(Process, IllFormedUtf8BecomesReplacementCharacters) {
  Subprocess p = start();
  // The literal is split because a hex escape takes every hex digit that follows: "\xffb" would be
  // read as one escape. The single bad byte becomes U+FFFD, which is EF BF BD in UTF-8.
  p.writeLine("{\"id\":\"a\xff" "b\",\"method\":\"cancel\"}");
  p.closeInput();
  auto lines = p.readAll();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Json::parse(lines[0])["id"], "a\xef\xbf\xbd" "b");
}

TEST(Process, AVeryLongLineIsDroppedAndReadingGoesOn) {
  Subprocess p = start();
  // Nearly 13 times the limit, yet it gets one event, not one for each piece read.
  std::string huge(8 * 1024 * 1024, 'x');
  p.write(huge + "\n" + cancel("next") + "\n");
  p.closeInput();
  EXPECT_EQ(p.readAll(), (std::vector<std::string>{invalidLine, answered("next")}));
  EXPECT_EQ(p.wait(), 0);
}

TEST(Process, EndsWithStatusZeroOnEndOfInputAndOnSigterm) {
  {
    Subprocess p = start();
    p.closeInput();
    EXPECT_TRUE(p.readAll().empty());
    EXPECT_EQ(p.wait(), 0);
  }
  {
    Subprocess p = start();
    p.writeLine(cancel("before"));
    // Waiting for the reply proves that the program is serving before the signal goes out.
    EXPECT_EQ(p.readLine(), answered("before"));
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
  }
}

TEST(Process, MuteModeReadsNoCommandsAndEndsOnEndOfInputOrSigterm) {
  {
    Subprocess p = start({"--mute-output"});
    EXPECT_EQ(p.readLine(), R"({"event":"mute","supported":false})") << "the simulated desktop has no output device";
    p.writeLine(cancel("ignored"));
    p.closeInput();
    EXPECT_TRUE(p.readAll().empty()) << "no command is answered";
    EXPECT_EQ(p.wait(), 0);
  }
  {
    // An argument the program does not know, placed first, does not hide the flag. The input stays
    // open here, so only the signal can end the run.
    Subprocess p = start({"unrelated", "--mute-output"});
    EXPECT_TRUE(p.readLine().has_value());
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
  }
}

}  // namespace
