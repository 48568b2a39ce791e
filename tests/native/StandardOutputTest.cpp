// Standard output over what a host gives a child for it: a pipe, or a
// socket (Node's child processes). A host that stops reading holds a write
// back, but not an end.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "native/protocol/Output.h"

namespace {

// One way of connecting to the host; kind also becomes the suffix of the test's name, so it must
// be a valid and distinct identifier.
struct Channel {
  const char* kind;
  bool socket;
};

class StandardOutputTest : public testing::TestWithParam<Channel> {
 protected:
  void SetUp() override {
    int ends[2];
    // A pipe runs one way, with ends[0] for reading and ends[1] for writing, which fixes which end
    // is the host's. The ends of a socket pair are interchangeable.
    ASSERT_EQ(GetParam().socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : pipe2(ends, O_CLOEXEC), 0);
    hostEnd = ends[0];
    ourEnd = ends[1];
  }
  void TearDown() override {
    close(hostEnd);
    close(ourEnd);
  }
  std::string readSome() {
    char buffer[65536];
    // A single read, which blocks while the channel is empty, so a test has to write before it
    // calls this. End of stream and failure both come back as an empty string.
    ssize_t count = read(hostEnd, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
  }
  int hostEnd = -1, ourEnd = -1;
};

TEST_P(StandardOutputTest, WritesEachLineWholeWithItsLineFeed) {
  native::StandardOutput output(ourEnd);
  output.writeLine(R"({"id":"1","ok":true,"result":{}})");
  // An empty line is still a line: it adds a lone line feed, hence the two at the end of the
  // expected text.
  output.writeLine("");
  EXPECT_EQ(readSome(), "{\"id\":\"1\",\"ok\":true,\"result\":{}}\n\n");
}

TEST_P(StandardOutputTest, AWriteThatWaitsForTheHostIsGivenUpAtTheEnd) {
  native::StandardOutput output(ourEnd);
  const std::string line(1 << 20, 'x');  // more than the channel holds
  auto writing = std::async(std::launch::async, [&] { output.writeLine(line); });
  EXPECT_EQ(writing.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "nobody reads";
  // Called from this thread while writeLine is stuck in the other one, so it must not wait for the
  // write it is meant to release.
  output.ending();
  EXPECT_EQ(writing.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  auto ended = std::async(std::launch::async, [&] { output.end(); });
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

TEST_P(StandardOutputTest, AfterEndingWhatTheChannelTakesIsStillWritten) {
  native::StandardOutput output(ourEnd);
  output.ending();
  // Ending gives up only on waiting. The channel is empty here and takes the line at once, so it
  // still reaches the host.
  output.writeLine("last");
  EXPECT_EQ(readSome(), "last\n");
}

INSTANTIATE_TEST_SUITE_P(Channels, StandardOutputTest, testing::Values(Channel{"pipe", false}, Channel{"socket", true}),
                         [](const auto& channel) { return std::string(channel.param.kind); });

}  // namespace
