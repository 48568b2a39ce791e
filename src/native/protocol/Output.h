#pragma once
// Where output lines go: standard output in the program, a buffer in tests.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "native/protocol/Message.h"

namespace native {

class Output {
 public:
  virtual ~Output() = default;
  // Writes the line and one line feed whole, from any thread.
  virtual void writeLine(std::string_view line) = 0;

  // The one writer of messages: a message without a JSON form is not written.
  void emit(const Message& message) {
    if (auto line = serialise(message)) writeLine(*line);
  }
};

// Standard output, one write and flush per line under one lock. A host that
// stops reading makes a write wait, but never an end: once ending() is
// called, a line that would wait is given up, and end() returns at once.
class StandardOutput final : public Output {
 public:
  explicit StandardOutput(int fd = 1);
  ~StandardOutput() override;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void writeLine(std::string_view line) override;
  // From any thread: lines from now on are written only as far as the pipe
  // takes them without waiting.
  void ending();
  // Nothing more is written, and no line is left half-written by another
  // thread; for the last moment before the process exits.
  void end();

 private:
  // Waits until fd_ takes more bytes; false once ending.
  bool waitWritable();

  int fd_;
  bool socket_ = false;
  int ownFd_ = -1;  // a non-blocking description of the same pipe, if fd is one
  int wake_ = -1;   // eventfd, readable once ending
  std::mutex lock_;
  bool ended_ = false;
  std::string buffer_;
};

// Keeps every line, for tests.
class CapturedOutput final : public Output {
 public:
  void writeLine(std::string_view line) override {
    std::lock_guard guard(lock_);
    lines_.emplace_back(line);
  }
  std::vector<std::string> take() {
    std::lock_guard guard(lock_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace native
