#pragma once
// Cuts standard input into command lines: a line ends at a line feed, a
// carriage return just before it goes too, a last line without a line feed
// still counts, ill-formed UTF-8 becomes U+FFFD, and a line longer than
// maxLineBytes (measured after all that) is reported as too long. A line far
// over the limit is never buffered whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace native {

class LineFramer {
 public:
  static constexpr std::size_t maxLineBytes = 650000;

  struct Line {
    std::string_view bytes;  // valid UTF-8; empty when tooLong
    bool tooLong = false;
  };

  // Calls sink(Line) for every line the chunk completes.
  template <class Sink>
  void feed(std::string_view chunk, Sink&& sink) {
    while (!chunk.empty()) {
      std::size_t end = chunk.find('\n');
      std::string_view piece = chunk.substr(0, end);
      append(piece);
      if (end == std::string_view::npos) return;
      complete(true, sink);
      chunk.remove_prefix(end + 1);
    }
  }

  // End of input: the last line, if any bytes of it arrived.
  template <class Sink>
  void finish(Sink&& sink) {
    if (!pending_.empty() || overflow_) complete(false, sink);
  }

 private:
  void append(std::string_view piece);
  // Prepares the pending bytes as a line; false when it is too long.
  bool prepare(bool endedByLineFeed);

  template <class Sink>
  void complete(bool endedByLineFeed, Sink& sink) {
    bool fits = prepare(endedByLineFeed);
    sink(Line{fits ? std::string_view(line_) : std::string_view(), !fits});
    pending_.clear();
    overflow_ = false;
  }

  std::string pending_;
  std::string line_;
  bool overflow_ = false;
};

}  // namespace native
