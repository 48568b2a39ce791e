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

// Standard output, one write and flush per line under one lock.
class StandardOutput final : public Output {
 public:
  explicit StandardOutput(int fd = 1) : fd_(fd) {}
  void writeLine(std::string_view line) override;

 private:
  int fd_;
  std::mutex lock_;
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
