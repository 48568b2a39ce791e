/*
 * Feeds framed sway IPC messages to a FrameReader in pieces, then bytes that cannot be IPC. After
 * each feed(), next() is called until it has no whole message left, since one piece may complete
 * several.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/wayland/sway/IpcFrames.h"

namespace {

using namespace waylanddesktop::sway;

TEST(IpcFramesTest, MessagesComeBackWholeHoweverTheBytesArrive) {
  std::string stream = frame(Request::getTree, "") + frame(Request::runCommand, "[{\"success\":true}]");
  // Pieces of 1 and 5 bytes split the 14-byte header as well as the payload; the whole stream at
  // once must give two messages from one feed.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, stream.size()}) {
    FrameReader reader;
    std::vector<Message> got;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      reader.feed(std::string_view(stream).substr(at, chunk));
      while (auto message = reader.next()) got.push_back(*message);
    }
    ASSERT_EQ(got.size(), 2u) << "in chunks of " << chunk;
    EXPECT_EQ(got[0].type, static_cast<std::uint32_t>(Request::getTree));
    EXPECT_EQ(got[0].payload, "");
    EXPECT_EQ(got[1].payload, "[{\"success\":true}]");
  }
}

TEST(IpcFramesTest, AStreamThatIsNotIpcBreaksForGood) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string huge = frame(Request::getTree, "");
  std::uint32_t tooLong = FrameReader::kLargestPayload + 1;
  // The length follows the six bytes of the magic.
  std::memcpy(huge.data() + 6, &tooLong, 4);
  for (const Case& c : {Case{"another magic", "i4-ipc" + std::string(8, '\0')}, Case{"an oversized payload", huge}}) {
    FrameReader reader;
    reader.feed(c.bytes);
    EXPECT_FALSE(reader.next().has_value()) << c.what;
    EXPECT_TRUE(reader.broken()) << c.what;
    // Even a valid frame gives nothing now: the reader does not look for a new start.
    reader.feed(frame(Request::getTree, ""));
    EXPECT_FALSE(reader.next().has_value()) << c.what;
  }
}

}  // namespace
