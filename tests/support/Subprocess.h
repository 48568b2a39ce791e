#pragma once
// A child process with pipes on its standard input and output, for tests
// that drive real programs.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class Subprocess {
 public:
  // argv[0] is the program's path; extraEnv entries are NAME=VALUE, which
  // replaces an inherited NAME, or a bare NAME, which unsets it. With
  // captureStandardError its standard error goes to a file that
  // standardError() reads; otherwise it is the test's.
  explicit Subprocess(std::vector<std::string> argv, std::vector<std::string> extraEnv = {},
                      bool captureStandardError = false);
  ~Subprocess();
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  pid_t pid() const { return pid_; }
  void write(std::string_view bytes);
  void writeLine(std::string_view line) { write(std::string(line) + "\n"); }
  void closeInput();
  // The next line without its line feed; absent on timeout or end of output.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Every line until end of output.
  std::vector<std::string> readAll(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  void signal(int number);
  // What it wrote on standard error so far (captured only).
  std::string standardError() const;
  // The exit status; absent when it did not exit in time (or was killed by a signal).
  std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  std::string errorPath_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace testsupport
