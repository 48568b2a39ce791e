/*
 * Carries clipboard content to another program as a flat run of bytes. encode and decode mirror
 * each other through Writer and Reader, so a change of order or width in one must be made in the
 * other. startKeeper puts the bytes in a memory file, starts the program through two forks and
 * waits for one byte on a pipe. In that program, handedContent reads the bytes from descriptor 0
 * and sayHolding answers on descriptor 1.
 */
#include "platform/shared/clipboard/Keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace linuxdesktop::clipboard {

namespace {

constexpr std::uint32_t kMagic = 0x564b4331;  // "VKC1"
constexpr int kReadyMs = 1000;
constexpr char kHolding = 'r';

class Writer {
 public:
  // Eight bytes, lowest first, whatever the value: 258 becomes 02 01 and six zeros.
  void word(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void text(const std::string& value) {
    word(value.size());
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  void data(const platform::Bytes& value) {
    word(value.size());
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  // Writes the count, then for each entry its type, a 0 or 1 for whether a shape follows, the
  // shape's type and format if so, and the data. With null shapes each flag is 0. The data
  // pointers are dereferenced, so they must not be null.
  void entries(const Entries& list, const Shapes* shapes) {
    word(list.size());
    for (const auto& [type, data] : list) {
      text(type);
      const Shape* shape = nullptr;
      if (shapes != nullptr) {
        if (auto found = shapes->find(type); found != shapes->end()) shape = &found->second;
      }
      word(shape != nullptr ? 1 : 0);
      if (shape != nullptr) {
        text(shape->type);
        word(static_cast<std::uint64_t>(shape->format));
      }
      this->data(*data);
    }
  }
  platform::Bytes bytes;
};

class Reader {
 public:
  // Only a reference is kept: the bytes must outlive the reader.
  explicit Reader(const platform::Bytes& bytes) : bytes_(bytes) {}
  std::optional<std::uint64_t> word() {
    if (bytes_.size() - at_ < 8) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += 8;
    return value;
  }
  std::optional<platform::Bytes> data() {
    auto size = word();
    // The length is compared with what is left, not added to at_, where a huge value could wrap
    // around and pass.
    if (!size || *size > bytes_.size() - at_) return std::nullopt;
    platform::Bytes value(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + *size));
    at_ += *size;
    return value;
  }
  std::optional<std::string> text() {
    auto value = data();
    if (!value) return std::nullopt;
    return std::string(value->begin(), value->end());
  }
  bool entries(Entries& list, Shapes& shapes) {
    auto count = word();
    // An entry takes at least 24 bytes (two lengths and a flag), so a count above the number of
    // bytes cannot be true and is refused before the loop. After a false return the list and
    // shapes may be partly filled; decode drops them.
    if (!count || *count > bytes_.size()) return false;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto type = text();
      auto shaped = word();
      if (!type || !shaped) return false;
      if (*shaped != 0) {
        auto shapeType = text();
        auto format = word();
        if (!shapeType || !format || (*format != 8 && *format != 16 && *format != 32)) return false;
        shapes[*type] = Shape{*shapeType, static_cast<int>(*format)};
      }
      auto bytes = data();
      if (!bytes) return false;
      list.emplace_back(*type, std::make_shared<const platform::Bytes>(std::move(*bytes)));
    }
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  const platform::Bytes& bytes_;
  std::size_t at_ = 0;
};

bool writeAll(int fd, const platform::Bytes& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

platform::Bytes encode(const KeeperContent& content) {
  Writer out;
  out.word(kMagic);
  out.entries(content.entries, &content.shapes);
  out.word(content.kept ? 1 : 0);
  if (content.kept) {
    out.word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(content.kept->pid)));
    std::uint64_t seconds = 0;
    // An absent time travels as -1, and decode reads anything below zero as absent; 0 stays a real
    // value of no seconds left. The double's bits are copied unchanged into the word.
    double left = content.kept->secondsLeft.value_or(-1);
    std::memcpy(&seconds, &left, sizeof seconds);
    out.word(seconds);
    out.entries(content.kept->entries, nullptr);
  }
  return std::move(out.bytes);
}

std::optional<KeeperContent> decode(const platform::Bytes& bytes) {
  Reader in(bytes);
  KeeperContent content;
  // An input too short for the first word yields an empty optional, which is unequal to kMagic and
  // so refused as well.
  if (in.word() != kMagic || !in.entries(content.entries, content.shapes)) return std::nullopt;
  auto hasKept = in.word();
  if (!hasKept) return std::nullopt;
  if (*hasKept != 0) {
    auto pid = in.word();
    auto seconds = in.word();
    if (!pid || !seconds) return std::nullopt;
    double left = 0;
    std::memcpy(&left, &*seconds, sizeof left);
    KeeperContent::Kept kept{static_cast<base::Pid>(static_cast<std::uint32_t>(*pid)),
                             left >= 0 ? std::optional<double>(left) : std::nullopt, {}};
    Shapes unused;
    if (!in.entries(kept.entries, unused)) return std::nullopt;
    content.kept = std::move(kept);
  }
  // Leftover bytes mean that the two sides disagree on the layout, so the whole content is
  // refused.
  if (!in.atEnd()) return std::nullopt;
  return content;
}

bool startKeeper(const std::string& path, const KeeperContent& content) {
  if (access(path.c_str(), X_OK) != 0) return false;
  int memory = memfd_create("velimar-clipboard", MFD_CLOEXEC);
  if (memory < 0) return false;
  // The child's descriptor shares this file offset: without the rewind it would start reading at
  // the end and find nothing.
  if (!writeAll(memory, encode(content)) || lseek(memory, 0, SEEK_SET) != 0) {
    close(memory);
    return false;
  }
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    close(memory);
    return false;
  }
  // Everything the child needs is made before the fork: between fork and
  // exec a process with threads may only make async-signal-safe calls.
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t child = fork();
  if (child == 0) {
    // A session of its own, and the grandchild is nobody's child but init's:
    // it outlives us, and our host's end does not reach it.
    setsid();
    // The middle process leaves at once, so our waitpid returns quickly and no zombie remains. A
    // failed second fork ends here too.
    if (fork() != 0) _exit(0);
    // Blocked and ignored signals survive exec, so both are reset; otherwise the new program could
    // be deaf to SIGTERM.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(sig, SIG_DFL);
    if (dup2(memory, 0) < 0 || dup2(ready[1], 1) < 0 || (devNull >= 0 && dup2(devNull, 2) < 0)) _exit(127);
    execve(argv[0], argv.data(), environ);
    _exit(127);
  }
  close(memory);
  // Our copy of the write end must go: then, if the keeper ends without a word, the pipe closes,
  // poll wakes and read returns 0, and we need not sit out the full kReadyMs.
  close(ready[1]);
  if (devNull >= 0) close(devNull);
  if (child > 0) waitpid(child, nullptr, 0);
  pollfd readable{ready[0], POLLIN, 0};
  char byte = 0;
  bool owns = child > 0 && poll(&readable, 1, kReadyMs) == 1 && read(ready[0], &byte, 1) == 1 && byte == kHolding;
  close(ready[0]);
  return owns;
}

std::optional<KeeperContent> handedContent() {
  platform::Bytes bytes;
  unsigned char chunk[65536];
  ssize_t n;
  while ((n = read(0, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  close(0);
  // n is 0 at the end of the input and negative after an error; what was read before an error is
  // not decoded.
  if (n < 0) return std::nullopt;
  return decode(bytes);
}

bool sayHolding() {
  bool told = write(1, &kHolding, 1) == 1;
  close(1);
  return told;
}

}  // namespace linuxdesktop::clipboard
