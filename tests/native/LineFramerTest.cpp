// Cutting standard input into lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/protocol/LineFramer.h"

namespace {

using native::LineFramer;

struct Framed {
  std::vector<std::string> lines;  // "<too long>" for an oversized line
};

Framed frame(const std::vector<std::string>& chunks, bool finish = true) {
  LineFramer framer;
  Framed out;
  auto sink = [&](const LineFramer::Line& line) {
    out.lines.push_back(line.tooLong ? std::string("<too long>") : std::string(line.bytes));
  };
  for (const auto& chunk : chunks) framer.feed(chunk, sink);
  if (finish) framer.finish(sink);
  return out;
}

TEST(LineFramer, CutsLinesAsTheyArrive) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{"a\nb\n"}, {"a", "b"}},
      {{"a", "b\nc"}, {"ab", "c"}},        // split across reads; a last line without a line feed
      {{"a\r\nb\r\n"}, {"a", "b"}},        // CR LF
      {{"a\r\r\n"}, {"a\r"}},              // only the one carriage return before the line feed goes
      {{"a\r"}, {"a\r"}},                  // at the end of input without a line feed it stays
      {{"\n\n"}, {"", ""}},                // empty lines are lines
      {{""}, {}},
      {{"x\xff" "y\n"}, {"x\xef\xbf\xbdy"}},              // ill-formed UTF-8 becomes U+FFFD
      {{"\xf0\x9f\x98\n"}, {"\xef\xbf\xbd"}},             // one U+FFFD for a truncated sequence
      {{"\xc3", "\xa9\n"}, {"\xc3\xa9"}},                 // a character split across reads
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chunks));
    EXPECT_EQ(frame(c.chunks).lines, c.lines);
  }
}

TEST(LineFramer, LimitIsMeasuredAfterReplacementAndStripping) {
  const std::size_t limit = LineFramer::maxLineBytes;
  std::string exact(limit, 'a');
  EXPECT_EQ(frame({exact + "\n"}).lines, std::vector<std::string>{exact});
  EXPECT_EQ(frame({exact + "\r\n"}).lines, std::vector<std::string>{exact});
  EXPECT_EQ(frame({exact + "a\n"}).lines, std::vector<std::string>{"<too long>"});
  EXPECT_EQ(frame({exact + "a"}).lines, std::vector<std::string>{"<too long>"});
  // One ill-formed byte grows to three: a line that fits as bytes may not fit as text.
  std::string grows(limit - 1, 'a');
  EXPECT_EQ(frame({grows + "\xff\n"}).lines, std::vector<std::string>{"<too long>"});
  EXPECT_EQ(frame({std::string(limit - 3, 'a') + "\xff\n"}).lines,
            std::vector<std::string>{std::string(limit - 3, 'a') + "\xef\xbf\xbd"});
}

TEST(LineFramer, AHugeLineIsDroppedAsItComesAndTheNextOneIsRead) {
  std::vector<std::string> chunks(40, std::string(65536, 'x'));  // 2.6 MB without a line feed
  chunks.push_back("\n{\"next\":1}\n");
  EXPECT_EQ(frame(chunks).lines, (std::vector<std::string>{"<too long>", "{\"next\":1}"}));
}

}  // namespace
