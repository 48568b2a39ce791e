/*
 * Starts a program with pipes on its standard input and output, and optionally a temporary file
 * for its standard error. Output collects in buffered_, from which readLine cuts whole lines,
 * while wait polls for the exit and remembers the status. The destructor closes the input, allows
 * half a second for an exit, and then kills the child.
 */
#include "support/Subprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

Subprocess::Subprocess(std::vector<std::string> argv, std::vector<std::string> extraEnv,
                       bool captureStandardError) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of other children, where a spare copy of a write end would
  // hold back the end of input. The copies made by dup2 in the child do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int error = -1;
  if (captureStandardError) {
    errorPath_ = "/tmp/velimar-test-stderr-XXXXXX";
    error = mkostemp(errorPath_.data(), O_CLOEXEC);
    if (error < 0) throw std::runtime_error("mkostemp");
  }
  // "LANG=C" and plain "LANG" both give "LANG", so an entry without a value also drops the
  // inherited variable.
  auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(),
                                [&](const std::string& extra) { return nameOf(extra) == nameOf(*e); });
    if (!replaced) env.emplace_back(*e);
  }
  for (const std::string& extra : extraEnv) {
    // An entry without "=" has done its work by removing the variable.
    if (extra.find('=') != std::string::npos) env.push_back(extra);
  }
  // These point into the strings of argv and env, which must stay unchanged until execve.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (error >= 0) dup2(error, 2);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve failed; 127 is also the shell's status for a command not found.
    _exit(127);
  }
  close(in[0]);
  // While the parent held this end, reading would never meet the end of the output.
  close(out[1]);
  if (error >= 0) close(error);
  input_ = in[1];
  output_ = out[0];
  ::signal(SIGPIPE, SIG_IGN);
}

Subprocess::~Subprocess() {
  closeInput();
  if (!reaped_ && !wait(std::chrono::milliseconds(500))) {
    kill(pid_, SIGKILL);
    wait(std::chrono::seconds(5));
  }
  if (output_ >= 0) close(output_);
  if (!errorPath_.empty()) unlink(errorPath_.c_str());
}

std::string Subprocess::standardError() const {
  std::ifstream file(errorPath_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Subprocess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // SIGPIPE is ignored, so a child that has gone shows up here as an error, and the remaining
    // bytes are dropped.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Subprocess::closeInput() {
  if (input_ >= 0) close(input_);
  // The -1 keeps a second call, such as the destructor's, from closing a descriptor number reused
  // since.
  input_ = -1;
}

std::optional<std::string> Subprocess::readLine(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The buffer comes before the deadline, so a zero timeout can still yield a line. A chunk
    // "a\nb\nc" gives "a", then "b", and leaves "c" waiting for its newline.
    std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || output_ < 0) return std::nullopt;
    pollfd p{output_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the deadline decides.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[65536];
    ssize_t n = read(output_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

// The timeout applies to each line anew, not to the whole output.
std::vector<std::string> Subprocess::readAll(std::chrono::milliseconds timeout) {
  std::vector<std::string> lines;
  while (auto line = readLine(timeout)) lines.push_back(*line);
  return lines;
}

void Subprocess::signal(int number) { kill(pid_, number); }

std::optional<int> Subprocess::wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Once reaped, the child cannot be waited for again, so later calls answer from status_.
  while (!reaped_) {
    pid_t got = waitpid(pid_, &status_, WNOHANG);
    if (got == pid_) {
      reaped_ = true;
      break;
    }
    // Tested after waitpid, so even a zero timeout asks once.
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child ended by a signal has no exit status and gives the same empty result as a timeout.
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

}  // namespace testsupport
